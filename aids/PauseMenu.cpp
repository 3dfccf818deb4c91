/*
 * Turns the menu's buttons into changes of Application's flags, and each frame makes the overlay
 * and the sound label follow them. Because Update reads the flag itself, a pause set elsewhere
 * shows the same menu. Awake allows pausing and OnDestroy withdraws it, so the flag cannot outlive
 * this object's scene.
 */
#include "aids/PauseMenu.h"

#include "platform/core/Application.h"
#include "platform/engine/SceneManager.h"
#include "aids/Prefs.h"
#include "aids/Settings.h"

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
    if (SoundLabel) SoundLabel->text = Settings::Muted() ? "Sound: Off" : "Sound: On";
    // Leaving the pause leaves the settings opened from it too.
    if (!on)
        if (auto* p = SettingsObject ? SettingsObject->GetComponent<SettingsPanel>() : nullptr; p && openedHere_ && p->shown()) p->Close();
    if (!on) openedHere_ = false;
}

void PauseMenu::Pause() {
    if (Application::pausable) Application::paused = true;
}

void PauseMenu::Resume() { Application::paused = false; }

void PauseMenu::ToggleSound() {
    Prefs::SetBool(pref::Mute, !Settings::Muted());
    Settings::ApplyToHost();
}

void PauseMenu::OpenSettings() {
    auto* p = SettingsObject ? SettingsObject->GetComponent<SettingsPanel>() : nullptr;
    if (!p) return;
    p->Open();
    // Marks the panel as opened from the pause, so that Update closes it on resuming but leaves
    // one opened elsewhere alone.
    openedHere_ = true;
}

void PauseMenu::QuitGame() { Application::quitRequested = true; }

void PauseMenu::QuitToTitle() {
    Scene* s = gameObject().scene();
    // Sent by hand so that whatever saves on a pause does so before the scene is replaced.
    s->ApplicationPause(true);
    s->ApplicationPause(false);
    Application::paused = false;
    SceneManager::LoadScene(TitleScene);
}
