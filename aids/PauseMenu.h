#pragma once
// The pause menu. Escape, P, the pause button and a window that loses focus pause the game: the
// clock, physics, delayed calls, sequences and sounds stand still while the screen dims under a
// small menu. Resuming continues exactly where the game stopped.
#include "platform/core/Graphics.h"

class PauseMenu : public gg::BehaviourOf<PauseMenu> {
public:
    gg::Ref<gg::GameObject> Overlay;  // the dim and the menu, shown while paused
    gg::Ref<gg::Text> SoundLabel;
    gg::Ref<gg::GameObject> SettingsObject;  // SettingsPanel
    int TitleScene = 0;

    void Awake() override;
    void OnDestroy() override;
    bool RunsWhilePaused() const override { return true; }
    void Update() override;

    void Pause();
    void Resume();
    void ToggleSound();  // the settings' mute
    void OpenSettings();
    // Saves (as the game does whenever it is paused) and goes back to the title.
    void QuitToTitle();
    // Ends the run; the host's quit step saves, as when the window is closed.
    void QuitGame();

private:
    bool openedHere_ = false;
};
