#pragma once
// The player's settings, the panel that changes them and the statistics panel beside it. Values
// live in Prefs (settings.json); each change is written at once and takes effect in the same frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Graphics.h"

class Settings {
public:
    static float MusicVolume();
    static float EffectsVolume();
    static bool Muted();
    static int BattleSpeed();
    static bool AimArc();
    static bool LeftHanded();
    static bool ColourCues();
    static bool Fullscreen();
    static int FrameRateCap();  // 0: none
    static constexpr int kFrameRateCaps[] = {30, 60, 120, 144, 0};
    // The language: --language, else the one picked in the panel, else the environment's, else English.
    static std::string Language();
    static void SetLanguage(const std::string& code);
    static void ApplyLanguage();  // loads the catalogue when the language changed
    static inline std::string languageOverride;  // from --language

    // Puts the stored values into the game's shared state: once the settings are read and after
    // each change. The battle speed is set here only, so a speed picked in battle stays for the run.
    static void Apply();
    // What the window and the mixer follow every frame (volumes, mute, frame-rate cap, fullscreen),
    // and F11's change of fullscreen kept as the setting.
    static void ApplyToHost();
    static void SetFullscreen(bool on);

private:
    static inline bool fullscreenSeen_ = false;  // what the game last asked of the window
};

// In every scene: keeps the window and the mixer in step with the settings.
class SettingsKeeper : public gg::BehaviourOf<SettingsKeeper> {
public:
    bool RunsWhilePaused() const override { return true; }
    void Start() override { Settings::ApplyToHost(); }
    void Update() override { Settings::ApplyToHost(); }
};

// The settings panel (from the home screen's gear and from the pause menu) and the statistics
// panel it opens. Both take every tap while shown.
class SettingsPanel : public gg::BehaviourOf<SettingsPanel> {
public:
    gg::Ref<gg::GameObject> Overlay;      // the dim under both panels
    gg::Ref<gg::GameObject> Panel;        // the settings
    gg::Ref<gg::GameObject> StatsPanel;   // the statistics
    gg::Ref<gg::GameObject> KeysPanel;    // the keys and controller buttons
    gg::Ref<gg::GameObject> Opener;       // the gear on the home views
    gg::Ref<gg::UIImage> MusicBar, EffectsBar;
    gg::Ref<gg::Text> MusicValue, EffectsValue, MuteValue, SpeedValue, AimValue, HandValue, CueValue, FullscreenValue, CapValue, LanguageValue;
    gg::Ref<gg::Text> GuidanceNote;
    std::vector<gg::Ref<gg::Text>> StatValues;  // one per statistic, in LifetimeStats order
    gg::Ref<gg::GameObject> Guide;        // FirstSteps
    gg::Ref<gg::GameObject> Message;      // the message pop-up over the panels
    // "Export": writes a copy of the save beside it and returns what to tell the player.
    std::function<std::string()> ExportSave;

    bool RunsWhilePaused() const override { return true; }
    void Update() override;

    void Open();
    void Close();
    void OpenStats();
    void CloseStats();
    void OpenKeys();
    void CloseKeys();
    bool shown() const { return Overlay && Overlay->activeSelf(); }

    void MusicStep(int dir);
    void EffectsStep(int dir);
    void ToggleMute();
    void CycleSpeed();
    void ToggleAimArc();
    void ToggleLeftHanded();
    void ToggleColourCues();
    void ToggleFullscreen();
    void CycleFrameRateCap();
    void CycleLanguage();  // the next language the game has, at once
    void ResetGuidance();
    void Export();

private:
    void refresh();
    float guidanceNoteLeft_ = 0;
};

// Moves interface objects between their right-handed and left-handed places (the launch control
// and the skill bar change sides) whenever the setting changes.
class HandedLayout : public gg::BehaviourOf<HandedLayout> {
public:
    struct Entry {
        gg::Ref<gg::GameObject> object;
        float rightX = 0, leftX = 0;  // local x in each layout; y stays
    };
    std::vector<Entry> Entries;
    bool RunsWhilePaused() const override { return true; }
    void Update() override;
};
