/*
 * Gives the stored preferences types and defaults, passes them on to the sound, the window, the
 * language and the battle code, and runs the panel that changes them. A button's handler writes
 * through Prefs and then, where something else holds a copy, updates that copy. The panel's labels
 * need no such step, since refresh reads the current values again each frame while the panel is
 * shown. HandedLayout likewise reads its setting every frame.
 */
#include "aids/Settings.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "aids/AimPreview.h"
#include "aids/BattleSpeed.h"
#include "battle/Launching.h"
#include "battle/RaidConfirm.h"
#include "battle/StageCurrent.h"
#include "economy/MoneyUnitControl.h"
#include "items/Crafting.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/engine/Lang.h"
#include "platform/util/Format.h"
#include "records/GamePaths.h"
#include "aids/FirstSteps.h"
#include "aids/LifetimeStats.h"
#include "presentation/SendingMessage.h"
#include "aids/Prefs.h"

using namespace gg;

namespace {
constexpr float kDefaultMusic = 0.8f;
constexpr float kDefaultEffects = 1.0f;
constexpr int kDefaultCap = 60;

const char* onOff(bool on) { return on ? "On" : "Off"; }
std::string percent(float v) { return std::to_string(int(std::lround(v * 100))) + " %"; }
double stepped(float v, int dir) {
    // Whole tenths (kept as such in the file), so ten steps always reach an end.
    return std::clamp(double(std::lround(v * 10) + dir) / 10.0, 0.0, 1.0);
}
}  // namespace

float Settings::MusicVolume() { return float(Prefs::GetNumber(pref::MusicVolume, kDefaultMusic)); }
float Settings::EffectsVolume() { return float(Prefs::GetNumber(pref::EffectsVolume, kDefaultEffects)); }
bool Settings::Muted() { return Prefs::GetBool(pref::Mute, false); }
int Settings::BattleSpeed() { return int(Prefs::GetNumber(pref::BattleSpeed, 1)); }
bool Settings::AimArc() { return Prefs::GetBool(pref::AimArc, true); }
bool Settings::LeftHanded() { return Prefs::GetBool(pref::LeftHanded, false); }
bool Settings::ColourCues() { return Prefs::GetBool(pref::ColourCues, false); }
bool Settings::Fullscreen() { return Prefs::GetBool(pref::Fullscreen, false); }
int Settings::FrameRateCap() { return int(Prefs::GetNumber(pref::FrameRateCap, kDefaultCap)); }

// The first of these that is not empty wins: the override for this run, the stored choice, the
// environment, then English.
std::string Settings::Language() {
    if (!languageOverride.empty()) return languageOverride;
    std::string code = Prefs::GetString(pref::Language, "");
    if (code.empty()) code = Lang::FromEnvironment();
    return code.empty() ? "en" : code;
}

void Settings::SetLanguage(const std::string& code) {
    // A refused code returns here, before the override is cleared, so the language in use stays.
    if (!Prefs::SetString(pref::Language, code)) return;
    languageOverride.clear();  // the player's choice in the panel wins for the rest of the run
    ApplyLanguage();
}

void Settings::ApplyLanguage() {
    const std::string code = Language();
    // Saves loading the language again when it is already in use.
    if (code == Lang::Code()) return;
    std::string error;
    if (!Lang::Use(code, GamePaths::assets / "lang", &error)) std::cerr << "goo-garrison: " << error << "\n";
}

void Settings::Apply() {
    ApplyLanguage();
    BattleSpeedControl::Chosen = BattleSpeed();
    AimArc::Shown = AimArc();
    // Both are set together, so the ApplyToHost call below does not take the starting state for a
    // change made with F11.
    Application::fullscreen = fullscreenSeen_ = Fullscreen();
    ApplyToHost();
}

void Settings::SetFullscreen(bool on) {
    Prefs::SetBool(pref::Fullscreen, on);
    // Keeps the remembered state equal to the window's, so the next ApplyToHost finds no
    // difference to store.
    Application::fullscreen = fullscreenSeen_ = on;
}

// Reads every setting it passes on afresh, so a handler can call it after changing any one of
// them. Without a mixer only the sound part is skipped.
void Settings::ApplyToHost() {
    if (AudioMixer* m = AudioMixer::Current()) {
        // Muting silences the master alone; the two bus volumes keep their settings and are heard
        // again once it is lifted.
        m->SetMasterVolume(Muted() ? 0.0f : 1.0f);
        m->SetBusVolume(Bus::Music, MusicVolume());
        m->SetBusVolume(Bus::Effects, EffectsVolume());
    }
    const int cap = FrameRateCap();
    // A stored 0 means no cap and is passed on as -1. Only a real cap turns vSync off; without one
    // vSyncCount is left as it stands.
    Application::targetFrameRate = cap > 0 ? cap : -1;
    if (cap > 0) Application::vSyncCount = 0;
    AimArc::Shown = AimArc();
    Cues::shown = ColourCues();
    // F11 changes the window; the setting follows so the next start opens the same way.
    if (Application::fullscreen != fullscreenSeen_) SetFullscreen(Application::fullscreen);
}

// ---- the panel

void SettingsPanel::Open() {
    if (!Overlay) return;
    Overlay->SetActive(true);
    if (Panel) Panel->SetActive(true);
    // Close hides only the overlay, so one of these pages may still be active from the last visit.
    if (StatsPanel) StatsPanel->SetActive(false);
    if (KeysPanel) KeysPanel->SetActive(false);
    refresh();
}

void SettingsPanel::Close() {
    if (Overlay) Overlay->SetActive(false);
}

// Shows the overlay itself, so the statistics can be opened without going through the settings
// first.
void SettingsPanel::OpenStats() {
    if (!Overlay) return;
    Overlay->SetActive(true);
    if (Panel) Panel->SetActive(false);
    if (StatsPanel) StatsPanel->SetActive(true);
    // Fills the labels now, so the page does not show old counts until the next Update.
    refresh();
}

// Goes back to the settings page and leaves the overlay up, even if the statistics were opened
// directly.
void SettingsPanel::CloseStats() {
    if (StatsPanel) StatsPanel->SetActive(false);
    if (Panel) Panel->SetActive(true);
}

void SettingsPanel::OpenKeys() {
    if (!Overlay) return;
    Overlay->SetActive(true);
    if (Panel) Panel->SetActive(false);
    if (KeysPanel) KeysPanel->SetActive(true);
}

void SettingsPanel::CloseKeys() {
    if (KeysPanel) KeysPanel->SetActive(false);
    if (Panel) Panel->SetActive(true);
}

void SettingsPanel::MusicStep(int dir) {
    Prefs::SetNumber(pref::MusicVolume, stepped(Settings::MusicVolume(), dir));
    Settings::ApplyToHost();
}

void SettingsPanel::EffectsStep(int dir) {
    Prefs::SetNumber(pref::EffectsVolume, stepped(Settings::EffectsVolume(), dir));
    Settings::ApplyToHost();
}

void SettingsPanel::ToggleMute() {
    Prefs::SetBool(pref::Mute, !Settings::Muted());
    Settings::ApplyToHost();
}

void SettingsPanel::CycleSpeed() {
    // Goes 1, 2, 3 and back to 1, since 3 % 3 + 1 = 1.
    Prefs::SetNumber(pref::BattleSpeed, Settings::BattleSpeed() % 3 + 1);
    // Read back from the settings, so the battle gets the value that was really stored.
    BattleSpeedControl::Chosen = Settings::BattleSpeed();
}

void SettingsPanel::ToggleAimArc() {
    Prefs::SetBool(pref::AimArc, !Settings::AimArc());
    AimArc::Shown = Settings::AimArc();
}

void SettingsPanel::ToggleLeftHanded() { Prefs::SetBool(pref::LeftHanded, !Settings::LeftHanded()); }
void SettingsPanel::ToggleColourCues() { Prefs::SetBool(pref::ColourCues, !Settings::ColourCues()); }

// Starts from the window's state and not the stored setting, because F11 may have changed the
// window since.
void SettingsPanel::ToggleFullscreen() { Settings::SetFullscreen(!Application::fullscreen); }

void SettingsPanel::CycleFrameRateCap() {
    const int now = Settings::FrameRateCap();
    const int n = int(std::size(Settings::kFrameRateCaps));
    // Used when the current cap is not in the list, as the file may hold any whole number from 30
    // to 240.
    int next = Settings::kFrameRateCaps[1];
    for (int i = 0; i < n; ++i)
        if (Settings::kFrameRateCaps[i] == now) next = Settings::kFrameRateCaps[(i + 1) % n];
    Prefs::SetNumber(pref::FrameRateCap, next);
    Settings::ApplyToHost();
}

void SettingsPanel::CycleLanguage() {
    const auto& known = Lang::Known();
    // If the language in use is not in the list, the first one is chosen. The list must hold at
    // least one entry.
    std::size_t next = 0;
    for (std::size_t i = 0; i < known.size(); ++i)
        if (Lang::Code() == known[i].code) next = (i + 1) % known.size();
    Settings::SetLanguage(known[next].code);
}

void SettingsPanel::ResetGuidance() {
    if (auto* guide = Guide ? Guide->GetComponent<FirstSteps>() : nullptr) guide->Restart();
    else {
        // Without a guide object to restart, the stored marks are cleared directly.
        Prefs::SetBool(FirstSteps::kDoneKey, false);
        Prefs::SetBool(FirstSteps::kLevelUpDoneKey, false);
    }
    guidanceNoteLeft_ = 2.5f;
}

void SettingsPanel::Export() {
    // ExportSave may be unset, and the player then gets a fixed sentence in place of its answer.
    const std::string words = ExportSave ? ExportSave() : "This game keeps no save file to export.";
    if (auto* m = Message ? Message->GetComponent<SendingMessage>() : nullptr) m->ActTheText(words);
}

void SettingsPanel::Update() {
    // The gear belongs to the home views; in battle the pause menu leads here. The workbench
    // and the raid panel reach up to its corner, so it waits for them to close.
    if (Opener) {
        const bool want = !StageCurrent::IsItFighting && !Application::paused && !CraftingTransformUI::CraftingSwit && !RaidUISC::RaidUISwit;
        // Set only on a change, so the object is not switched again every frame.
        if (Opener->activeSelf() != want) Opener->SetActive(want);
    }
    // The game clock stands still in a pause, so a sixtieth of a second is taken off per frame
    // instead; the 2.5 s note then lasts about 150 frames.
    if (guidanceNoteLeft_ > 0) guidanceNoteLeft_ -= Application::paused ? 1.0f / 60 : Time::deltaTime;
    if (shown()) refresh();
}

void SettingsPanel::refresh() {
    // Leaves a missing label alone, and one whose text is already right, as this runs every frame
    // while the panel is open.
    auto set = [](const Ref<Text>& t, const std::string& v) {
        if (t && t->text != v) t->text = v;
    };
    if (MusicBar) MusicBar->fillAmount = Settings::MusicVolume();
    if (EffectsBar) EffectsBar->fillAmount = Settings::EffectsVolume();
    set(MusicValue, percent(Settings::MusicVolume()));
    set(EffectsValue, percent(Settings::EffectsVolume()));
    set(MuteValue, Settings::Muted() ? "Sound off" : "Sound on");
    set(SpeedValue, std::to_string(Settings::BattleSpeed()) + "\xC3\x97");
    set(AimValue, Settings::AimArc() ? "Shown" : "Hidden");
    set(HandValue, onOff(Settings::LeftHanded()));
    set(CueValue, onOff(Settings::ColourCues()));
    set(FullscreenValue, onOff(Application::fullscreen));
    set(CapValue, Settings::FrameRateCap() > 0 ? std::to_string(Settings::FrameRateCap()) + " fps" : "No cap");
    // The name is found by its code; with no match the label keeps its earlier text.
    for (const LanguageInfo& l : Lang::Known())
        if (Lang::Code() == l.code) set(LanguageValue, l.name);
    set(GuidanceNote, guidanceNoteLeft_ > 0 ? "The hints start again." : "");
    // Stops at the shorter of the two lists, so a panel with fewer labels is fine, but the labels
    // must follow the order of Stat.
    for (int i = 0; i < LifetimeStats::kCount && i < int(StatValues.size()); ++i) {
        const auto s = LifetimeStats::Stat(i);
        const std::int64_t v = LifetimeStats::Get(s);
        // The coins read as the money display does; every other count is grouped like it.
        set(StatValues[std::size_t(i)], s == LifetimeStats::Stat::PlaySeconds   ? LifetimeStats::Duration(v)
                                        : s == LifetimeStats::Stat::CoinsEarned ? MoneyUnitControl::FormatNumber(v)
                                                                                : FormatGrouped(v));
    }
}

// ---- handedness

void HandedLayout::Update() {
    const bool left = Settings::LeftHanded();
    // Passed on every frame, so a change in the panel reaches the aiming code without a call from
    // ToggleLeftHanded.
    MoveAimUI::YieldToStart = left;
    for (Entry& e : Entries) {
        if (!e.object) continue;
        const float x = left ? e.leftX : e.rightX;
        // Only x depends on the hand; y and z are taken from the object's present position, so
        // movement along them is kept.
        const Vec3 p = e.object->localPosition();
        if (p.x != x) e.object->SetLocalPosition({x, p.y, p.z});
    }
}
