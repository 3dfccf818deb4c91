/*
 * Builds the settings part of a scene: a hidden overlay with the settings, statistics and keys
 * panels, the gear that opens it, and the mirrored places of the battle controls. BuildSettings
 * creates the SettingsPanel component first; the panel builders then store the texts, bars and
 * panels they make in its fields, and the buttons call back into that same component. Objects from
 * other builders are found by name, and the gear, the pause menu link and the layout entries are
 * skipped when theirs is absent.
 */
#include "scenes/SettingsBuilder.h"

#include "aids/KeyControls.h"
#include "aids/LifetimeStats.h"
#include "aids/PauseMenu.h"
#include "presentation/SendingMessage.h"
#include "aids/Settings.h"
#include "records/SaveButtonForExample.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/ShootingBuilder.h"
#include "art/Sprites.h"

using namespace gg;

namespace {

constexpr Color kCaption{0.36f, 0.26f, 0.32f, 1};

// A row of the settings panel: the caption on the left of its column, the control on the right.
struct Column {
    Scene& s;
    GameObject* panel;
    // Centre of the column within the panel. Captions reach from x - 210 to x, toggles from x + 10
    // to x + 200, volume rows from x - 3 to x + 213.
    float x;
    Text* caption(const char* name, const char* words, float y) const {
        return kit::Label(s, panel, std::string(name) + "Caption", words, {x - 105, y}, {210, 44}, 21, kCaption, Text::Align::MiddleLeft, true);
    }
    // A button whose label is the current value; a tap changes it.
    Text* toggle(const char* name, const char* words, float y, std::function<void()> onTap) const {
        caption(name, words, y);
        Button* b = kit::MakeButton(s, panel, std::string("Setting") + name, "", {x + 105, y}, {190, 52}, std::move(onTap), 21);
        // The button is made with an empty label. Its Text is handed back so the caller can keep
        // it and write the current value into it.
        return b->object()->FindChild("Text")->GetComponent<Text>();
    }
    // − bar +, the bar filled to the volume with the percentage on it.
    void volume(const char* name, const char* words, float y, std::function<void(int)> step, UIImage*& bar, Text*& value) const {
        // The minus button spans x - 3 to x + 47, the bar x + 53 to x + 157 and the plus button x
        // + 163 to x + 213, so 6 units lie between neighbours. Widening one means moving the
        // others.
        caption(name, words, y);
        // Both buttons carry their own copy of step and differ in the sign they pass: -1 here, 1
        // for the plus button.
        kit::MakeButton(s, panel, std::string("Setting") + name + "Down", "\xE2\x88\x92", {x + 22, y}, {50, 50}, [step] { step(-1); }, 26);
        auto* frame = kit::Image(s, panel, std::string(name) + "Bar", art::GetSprite(art::sprite::GaugeFrame), {x + 105, y}, {104, 30}, Color::White(), false);
        // The fill is 94×20 inside the 104×30 frame, which keeps a rim of 5 visible on each side.
        bar = kit::Image(s, frame->object(), "Fill", art::GetSprite(art::sprite::GaugeFill), {0, 0}, {94, 20}, Color::White(), false);
        bar->type = UIImage::Type::Filled;
        bar->fillMethod = UIImage::FillMethod::Horizontal;
        // Made after the fill, its sibling, so the percentage is drawn on top of it.
        value = kit::Label(s, frame->object(), "Value", "", {0, 0}, {104, 30}, 16, kit::kLight, Text::Align::MiddleCenter, true);
        value->outlineColor = kit::kOutline;
        kit::MakeButton(s, panel, std::string("Setting") + name + "Up", "+", {x + 188, y}, {50, 50}, [step] { step(1); }, 26);
    }
};

void buildStatsPanel(Scene& s, GameObject* dim, SettingsPanel* sp) {
    auto* panel = kit::Image(s, dim, "StatsPanel", art::GetSprite(art::sprite::Panel), {0, 0}, {620, 590}, Color::White(), true);
    GameObject* p = panel->object();
    kit::Label(s, p, "Title", "Statistics", {0, 240}, {500, 56}, 36, kit::kInk, Text::Align::MiddleCenter, true);
    kit::Label(s, p, "Note", "Over every game played", {0, 200}, {500, 28}, 17, kCaption, Text::Align::MiddleCenter, false);
    for (int i = 0; i < LifetimeStats::kCount; ++i) {
        const auto st = LifetimeStats::Stat(i);
        // Row 0 is centred at 155 and each next one 36 lower. The eleventh, at -205, ends at -223,
        // just above the Back button's top edge at -232; a twelfth would run into the button.
        const float y = 155 - 36.0f * float(i);
        if (i % 2 == 0)
            kit::Image(s, p, std::string("Stripe") + std::to_string(i), nullptr, {0, y}, {500, 36}, Color{0.55f, 0.38f, 0.25f, 0.08f}, false);
        kit::Label(s, p, std::string(LifetimeStats::Key(st)) + "Caption", LifetimeStats::Words(st), {-110, y}, {260, 34}, 21, kCaption,
                   Text::Align::MiddleLeft, true);
        // Values are appended in the order of LifetimeStats::Stat(i), so StatValues[i] belongs to
        // statistic i. Skipping a row here would shift the ones after it.
        sp->StatValues.push_back(kit::Label(s, p, LifetimeStats::Key(st), "0", {130, y}, {220, 34}, 21, kit::kInk, Text::Align::MiddleRight, true));
    }
    kit::MakeButton(s, p, "ButtonStatsBack", "Back", {0, -262}, {220, 60}, [sp] { sp->CloseStats(); }, 24);
    // Has its own switch besides the overlay's, so opening the settings does not bring the
    // statistics up with them.
    p->SetActive(false);
    sp->StatsPanel = p;
}

void buildKeysPanel(Scene& s, GameObject* dim, SettingsPanel* sp) {
    auto* panel = kit::Image(s, dim, "KeysPanel", art::GetSprite(art::sprite::Panel), {0, 0}, {620, 680}, Color::White(), true);
    GameObject* p = panel->object();
    kit::Label(s, p, "Title", "Keys", {0, 295}, {500, 56}, 36, kit::kInk, Text::Align::MiddleCenter, true);
    const auto& list = KeyControls::KeyList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Rows are 27 apart to fit a longer list. The nineteenth, at -236, ends at -249.5 above
        // the Back button's top edge at -270; one more would overlap it.
        const float y = 250 - 27.0f * float(i);
        if (i % 2 == 0) kit::Image(s, p, "Stripe" + std::to_string(i), nullptr, {0, y}, {540, 27}, Color{0.55f, 0.38f, 0.25f, 0.08f}, false);
        kit::Label(s, p, "Key" + std::to_string(i), list[i].first, {-140, y}, {250, 27}, 18, kit::kInk, Text::Align::MiddleRight, true);
        kit::Label(s, p, "Does" + std::to_string(i), list[i].second, {135, y}, {270, 27}, 18, kCaption, Text::Align::MiddleLeft, false);
    }
    kit::MakeButton(s, p, "ButtonKeysBack", "Back", {0, -298}, {220, 56}, [sp] { sp->CloseKeys(); }, 24);
    p->SetActive(false);
    sp->KeysPanel = p;
}

void buildPanel(Scene& s, SettingsPanel* sp) {
    GameObject* canvas = kit::MakeCanvas(s, "SettingsCanvas", 95);
    // Larger than the 1280×720 view by 60 at the sides and 40 at top and bottom. It catches hits,
    // so taps beside the panel do not reach the scene underneath.
    auto* dim = kit::Image(s, canvas, "SettingsDim", nullptr, {0, 0}, {1400, 800}, Color{0.05f, 0.03f, 0.08f, 0.6f}, true);
    GameObject* o = dim->object();
    auto* panel = kit::Image(s, o, "SettingsPanel", art::GetSprite(art::sprite::Panel), {0, 0}, {960, 620}, Color::White(), true);
    GameObject* p = panel->object();
    kit::Label(s, p, "Title", "Settings", {0, 255}, {500, 56}, 38, kit::kInk, Text::Align::MiddleCenter, true);
    kit::IconButton(s, p, "ButtonClose", art::GetSprite(art::sprite::CloseButton), {440, 270}, {60, 62}, [sp] { sp->Close(); });

    kit::Label(s, p, "SoundHeading", "Sound and battle", {-225, 200}, {400, 30}, 19, kCaption, Text::Align::MiddleCenter, false);
    kit::Label(s, p, "ScreenHeading", "Controls and screen", {225, 200}, {400, 30}, 19, kCaption, Text::Align::MiddleCenter, false);
    // Six rows on the left, five on the right, evenly spaced, the divider between them down to
    // the last, and a clear gap above the buttons at the foot.
    constexpr float kTopRow = 148, kRowStep = 64;
    // Centre height of row i: row(0) is 148 and row(5) is -172. Both columns use it, which keeps
    // their rows level.
    auto row = [&](int i) { return kTopRow - kRowStep * float(i); };
    // Spans 186 to -198. The lower end is the bottom edge of the last left row: -172 less half of
    // a toggle's height of 52.
    kit::Image(s, p, "Divider", nullptr, {0, -6}, {3, 384}, Color{0.55f, 0.38f, 0.25f, 0.25f}, false);

    const Column left{s, p, -225}, right{s, p, 225};
    // volume() returns its bar and value through references, so these locals receive them before
    // they are stored in the panel.
    UIImage *music = nullptr, *effects = nullptr;
    Text *musicValue = nullptr, *effectsValue = nullptr;
    left.volume("Music", "Music", row(0), [sp](int d) { sp->MusicStep(d); }, music, musicValue);
    left.volume("Effects", "Effects", row(1), [sp](int d) { sp->EffectsStep(d); }, effects, effectsValue);
    sp->MusicBar = music;
    sp->EffectsBar = effects;
    sp->MusicValue = musicValue;
    sp->EffectsValue = effectsValue;
    sp->MuteValue = left.toggle("Mute", "All sound", row(2), [sp] { sp->ToggleMute(); });
    sp->SpeedValue = left.toggle("Speed", "Battle speed", row(3), [sp] { sp->CycleSpeed(); });
    sp->AimValue = left.toggle("AimArc", "Aim arc", row(4), [sp] { sp->ToggleAimArc(); });
    sp->LanguageValue = left.toggle("Language", "Language", row(5), [sp] { sp->CycleLanguage(); });

    sp->HandValue = right.toggle("Hand", "Left-handed", row(0), [sp] { sp->ToggleLeftHanded(); });
    sp->CueValue = right.toggle("Cues", "Element shapes", row(1), [sp] { sp->ToggleColourCues(); });
    sp->FullscreenValue = right.toggle("Fullscreen", "Fullscreen", row(2), [sp] { sp->ToggleFullscreen(); });
    sp->CapValue = right.toggle("FrameCap", "Frame-rate cap", row(3), [sp] { sp->CycleFrameRateCap(); });
    // This row has no value to show, so its label is set once and the Text is not kept in the
    // panel.
    right.toggle("Hints", "First-time hints", row(4), [sp] { sp->ResetGuidance(); })->text = "Show again";
    // Centred at -148, directly under the hints button, which ends at -134. The right column has
    // no sixth row, so the space is free.
    sp->GuidanceNote =
        kit::Label(s, p, "HintsNote", "", {right.x + 105, row(4) - 40}, {260, 24}, 16, Color{0.2f, 0.5f, 0.25f, 1}, Text::Align::MiddleCenter, true);

    // The foot of the panel: statistics, a copy of the save, done.
    kit::MakeButton(s, p, "ButtonStatistics", "Statistics", {-330, -262}, {200, 62}, [sp] { sp->OpenStats(); }, 24);
    kit::MakeButton(s, p, "ButtonKeys", "Keys", {-110, -262}, {200, 62}, [sp] { sp->OpenKeys(); }, 24);
    kit::MakeButton(s, p, "ButtonExport", "Export save", {110, -262}, {200, 62}, [sp] { sp->Export(); }, 24);
    kit::MakeButton(s, p, "ButtonSettingsDone", "Done", {330, -262}, {200, 62}, [sp] { sp->Close(); }, 24);

    sp->Overlay = o;
    sp->Panel = p;
    buildStatsPanel(s, o, sp);
    buildKeysPanel(s, o, sp);
    // The three panels are all children of the dim, so this one switch hides them together. It
    // comes after they are built.
    o->SetActive(false);
    // Over the panels, so what the export says is seen.
    sp->Message = &BuildMessage(s, canvas)->gameObject();
    // The save system is looked up at each export, not while building, because BuildGameScene runs
    // BuildSave after BuildSettings. The lambda keeps a reference to the scene and must not
    // outlive it.
    sp->ExportSave = [&s] {
        GameObject* o = s.Find("SaveSystem");
        auto* save = o ? o->GetComponent<SaveButtonForExample>() : nullptr;
        return save ? save->ExportCopy() : std::string("This game keeps no save file to export.");
    };
}

// The left-handed layout: the launch control near the right edge and the skill bar to its left,
// clear of the castle's way home and the inventory button at the bottom left.
void buildHandedness(Scene& s) {
    auto* layout = s.CreateObject("HandedLayout")->AddComponent<HandedLayout>();
    constexpr float kLeftLaunchX = 530;
    // The aim panel moves between the two markers, so all three need an entry; shifting the panel
    // alone would leave its targets on the old side. An entry holds the object, its usual x and
    // its left-handed x.
    for (const char* name : {"AimUIShown", "AimUIHidden", "AimUI"})
        if (GameObject* o = kit::FindAnywhere(s, name)) layout->Entries.push_back({o, kLaunchX, kLeftLaunchX});
    if (GameObject* bar = kit::FindAnywhere(s, "SkillBar")) {
        // The bar's present x is taken as its usual place, so this has to run before anything
        // shifts it. With the launch control at -530 and the bar at -100, say, the gap is 430 and
        // the bar's left-handed x becomes 530 - 430 = 100.
        const float right = bar->localPosition().x;
        // The bar keeps its gap to the launch control on the other side.
        layout->Entries.push_back({bar, right, kLeftLaunchX - (right - kLaunchX)});
    }
}

}  // namespace

// Called directly for the title scene and through BuildSettings for the game scene.
void BuildSettingsKeeper(Scene& s) { s.CreateObject("SettingsKeeper")->AddComponent<SettingsKeeper>(); }

void BuildSettings(Scene& s) {
    BuildSettingsKeeper(s);
    s.CreateObject("StatsKeeper")->AddComponent<StatsKeeper>();
    // Created before any of the panels, since their buttons capture this pointer and their
    // builders write into its fields.
    auto* sp = s.CreateObject("Settings")->AddComponent<SettingsPanel>();
    buildPanel(s, sp);
    sp->Guide = kit::FindAnywhere(s, "FirstSteps");
    // The gear on the home views, left of the view's title where no view has anything.
    if (GameObject* canvas = kit::FindAnywhere(s, "Canvas")) {
        Button* gear = kit::IconButton(s, canvas, "ButtonSettings", art::GetSprite(art::sprite::Gear), {-195, 322}, {62, 64}, [sp] { sp->Open(); });
        sp->Opener = gear->object();
    }
    if (GameObject* menu = kit::FindAnywhere(s, "PauseMenu")) menu->GetComponent<PauseMenu>()->SettingsObject = &sp->gameObject();
    buildHandedness(s);
}
