/*
 * The menu keeps no pause state of its own: its methods write Application::paused, and Update
 * mirrors that flag onto the overlay. Pausing is permitted from Awake until OnDestroy, which also
 * clears a pause still in force.
 */
#include "presentation/PauseMenu.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/engine/SceneManager.h"

using namespace gg;

void PauseMenu::Awake() {
    Application::pausable = true;
    Application::paused = false;
}

void PauseMenu::OnDestroy() {
    Application::pausable = false;
    Application::paused = false;
}

void PauseMenu::Update() {
    bool on = Application::paused;
    if (Overlay && Overlay->activeSelf() != on) Overlay->SetActive(on);
    if (SoundLabel) SoundLabel->text = muted_ ? "Sound: Off" : "Sound: On";
}

void PauseMenu::Pause() {
    if (Application::pausable) Application::paused = true;
}

void PauseMenu::Resume() { Application::paused = false; }

void PauseMenu::ToggleSound() {
    muted_ = !muted_;
    // Muting sets the master volume to 0 and unmuting to full 1, whatever it was before.
    if (AudioMixer* m = AudioMixer::Current()) m->SetMasterVolume(muted_ ? 0.0f : 1.0f);
}

void PauseMenu::QuitToTitle() {
    Scene* s = gameObject().scene();
    s->ApplicationPause(true);
    s->ApplicationPause(false);
    Application::paused = false;
    SceneManager::LoadScene(TitleScene);
}
