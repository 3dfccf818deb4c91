/*
 * Adds the player's helpers to a battle scene that already stands: it finds the existing objects
 * by name, creates widgets on canvases of its own, and hands each behaviour direct references to
 * both. The launch control is looked up first and passed along, and may be null. The order of the
 * last function matters: the results report must exist before the battle buttons, because giving
 * up reports to it, and the stall bar before the first-steps guide, which keeps a reference to it.
 * Behaviours that hide a widget sit on another object, so they keep running while it is hidden.
 */
#include "scenes/PlayerAidsBuilder.h"

#include "aids/AimPreview.h"
#include "aids/AutoBattle.h"
#include "aids/BattleSpeed.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/engine/AudioSource.h"
#include "aids/BattleResults.h"
#include "aids/FirstSteps.h"
#include "presentation/CameraControl.h"
#include "aids/KeyControls.h"
#include "aids/PauseMenu.h"
#include "aids/Prefs.h"
#include "aids/StallHint.h"
#include "scenes/BattleBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "art/Sounds.h"
#include "art/Sprites.h"

using namespace gg;

namespace {

GameObject* findAnywhere(Scene& s, std::string_view name) { return kit::FindAnywhere(s, name); }

// Shows its object while a battle runs and hides it between battles.
class ShownWhileFighting : public BehaviourOf<ShownWhileFighting> {
public:
    // Must not be the object this behaviour sits on, nor one above it: once hidden, the behaviour
    // would get no more updates and could not show it again.
    Ref<GameObject> Shown;
    void Update() override {
        // Compared first, so SetActive runs only when the object and the fight disagree, not on
        // every frame.
        if (Shown && Shown->activeSelf() != StageCurrent::IsItFighting) Shown->SetActive(StageCurrent::IsItFighting);
    }
};

// Needs a launch control, since it reads lunch->bar without a check; the caller skips the call
// when there is none. The arc and the glows are finished before the bar is looked at, so a control
// without a bar still gets those two.
void buildAim(Scene& s, LunchingAttack* lunch) {
    GameObject* field = s.Find("BattleField");
    // The arc: small dots, and a ring where the shot comes down.
    GameObject* dots = s.CreateObject("AimArcDots", field);
    Sprite dotLook = art::GetSprite(art::sprite::AimDot);
    // The sprite's width at scale 1, by which the wanted sizes are divided to get scales. The
    // fallback covers a missing sprite or image; with it the first dot's scale is 0.24 / 0.22,
    // about 1.09.
    const float dotWorld = dotLook && dotLook->image ? dotLook->worldWidth() : 0.22f;
    // Index 13 is the landing ring, which leaves 13 flight dots: from 0.24 units at index 0 down
    // to 0.24 - 0.006 * 12 = 0.168 at index 12.
    for (int i = 0; i < 14; ++i) {
        bool last = i == 13;
        auto* dot = kit::WorldSprite(s, dots, last ? "Landing" : "Dot", dotLook, Vec3{0, 0, -2}, 62);
        // Dots of about a fifth of a unit, shrinking along the flight; a bigger ring where it lands.
        float size = last ? 0.5f : 0.24f - 0.006f * float(i);
        dot->object()->SetLocalScale({size / dotWorld, size / dotWorld, 1});
        dot->color = last ? Color{1, 0.5f, 0.35f, 0.95f} : Color{1, 1, 1, 0.9f};
        dot->object()->SetActive(false);
    }
    // On the parent, which stays active while the dots below it are hidden.
    auto* arc = dots->AddComponent<AimArc>();
    arc->Lunch = lunch;
    arc->Dots = dots;
    // The same ground height that the battle report gets, so the two agree on where the ground is.
    arc->GroundY = kBattleGroundY;

    // The glow behind charged slimes.
    GameObject* glows = s.CreateObject("ChargedGlows", field);
    // A fixed set of 25, all hidden at first. ChargedGlow is given their parent, not the single
    // sprites.
    for (int i = 0; i < 25; ++i) {
        auto* g = kit::WorldSprite(s, glows, "Glow", art::GetSprite(art::sprite::Glow), Vec3{0, 0, 0}, 1);
        g->color = Color{1, 0.85f, 0.25f, 0.8f};
        g->object()->SetLocalScale({0.9f, 0.9f, 1});
        g->object()->SetActive(false);
    }
    auto* glow = glows->AddComponent<ChargedGlow>();
    glow->Lunch = lunch;
    glow->Glows = glows;

    // The flash and sound of a full ring; the ring itself a little wider than the control, so
    // that it reads while it fills.
    GameObject* home = lunch->bar ? lunch->bar->parent() : nullptr;
    // With no bar, or a bar without a parent, there is nothing to attach the cue to: the gauge
    // keeps its size and colour, and no flash or sound is added.
    if (!home) return;
    if (auto* ring = lunch->bar->GetComponent<UIImage>()) {
        // The backing below gets the same 168 by 168; change both together, or the ring no longer
        // lies exactly over it.
        ring->size = {168, 168};
        ring->color = Color{1, 0.82f, 0.2f, 1};
    }
    if (GameObject* back = home->FindChild("LunchGaugeBack"))
        if (auto* img = back->GetComponent<UIImage>()) img->size = {168, 168};
    // Starts inactive and at alpha 0, to be brought up by the cue. The last argument keeps it from
    // catching touches, which must still reach the launch control.
    auto* flash = kit::Image(s, home, "LunchFullFlash", art::GetSprite(art::sprite::AimDot), {0, 0}, {170, 170}, Color{1, 1, 0.85f, 0}, false);
    flash->object()->SetActive(false);
    auto* audio = home->AddComponent<AudioSource>();
    audio->SetClip(art::GetSound(art::sound::Confirm));
    audio->SetVolume(0.7f);
    auto* cue = home->AddComponent<LaunchReadyCue>();
    cue->Lunch = lunch;
    cue->Flash = flash;
    cue->Sound = audio;
}

void buildHud(Scene& s, GameObject* hud, BattleReport* report) {
    // Words on the time gauge.
    if (GameObject* gauge = GameObject::FindBelow(hud, "TimeGauge")) {
        auto* t = kit::Label(s, gauge, "ClockText", "", {16, -34}, {360, 28}, 19, kit::kLight, Text::Align::MiddleCenter, true);
        t->outlineColor = kit::kOutline;
        auto* clock = gauge->AddComponent<BattleClockText>();
        clock->Label = t;
        clock->EnemyParent = findAnywhere(s, "EnemyParent");
        clock->StageCuUI = findAnywhere(s, "StageCurrent");
    }
    if (GameObject* start = findAnywhere(s, "ButtonBattle")) start->AddComponent<StartButtonLook>();
    // Speed and pause, beside the give-up button; like it, only while a battle runs.
    GameObject* controls = kit::Node(s, hud, "BattleControls");
    hud->AddComponent<ShownWhileFighting>()->Shown = controls;
    // The two escaped bytes are the UTF-8 multiplication sign, so the button first reads 1 and
    // that sign.
    auto* speed = kit::MakeButton(s, controls, "ButtonSpeed", "1\xC3\x97", {575, 140}, {100, 54}, nullptr, 24);
    auto* sc = speed->gameObject().AddComponent<BattleSpeedControl>();
    // The button's caption is expected in a child called "Text". This is not checked here, nor for
    // the other captions fetched in this way.
    sc->Label = speed->object()->FindChild("Text")->GetComponent<Text>();
    // This listener has to come before the one added at the end of this function, which saves the
    // chosen speed: the other way round, the speed from before the tap would be saved.
    speed->AddListener([sc] { sc->Cycle(); });
    auto* pause = kit::MakeButton(s, controls, "ButtonPause", "II", {470, 140}, {70, 54}, nullptr, 24);
    // The menu is looked up at the tap and not captured, because it is built only after these
    // buttons. If there is no current scene or no menu in it, the tap does nothing.
    pause->AddListener([] {
        if (GameObject* m = Scene::Current() ? Scene::Current()->Find("PauseMenu") : nullptr) m->GetComponent<PauseMenu>()->Pause();
    });
    // Auto beside them: it hands the aiming and firing over, and back at a touch.
    auto* autoButton = kit::MakeButton(s, controls, "ButtonAuto", "Auto", {360, 140}, {110, 54}, nullptr, 24);
    auto* autoBattle = autoButton->gameObject().AddComponent<AutoBattle>();
    // Without a launch control the button is still built, and Lunch is left unset.
    if (GameObject* lunch = findAnywhere(s, "ButtonLunch")) autoBattle->Lunch = lunch->GetComponent<LunchingAttack>();
    autoBattle->EnemyParent = findAnywhere(s, "EnemyParent");
    autoBattle->Frame = autoButton->GetComponent<UIImage>();
    autoBattle->Label = autoButton->object()->FindChild("Text")->GetComponent<Text>();
    autoBattle->OffSprite = art::GetSprite(art::sprite::Button);
    autoBattle->OnSprite = art::GetSprite(art::sprite::ButtonPressed);
    autoButton->AddListener([autoBattle] { autoBattle->Toggle(); });
    // Giving up asks first: what the button did becomes what the confirmation does.
    if (GameObject* giveUp = findAnywhere(s, "ButtonGiveUp"))
        if (auto* b = giveUp->GetComponent<Button>()) {
            auto* confirm = giveUp->AddComponent<GiveUpConfirm>();
            // The old actions must be taken over before RemoveAllListeners clears them from the
            // button. The report is then appended behind them, and the button keeps a single
            // listener, the confirmation's Tap. A listener added to this button later would run on
            // the first tap, without being confirmed.
            confirm->GiveUp = b->onClick;
            confirm->GiveUp.push_back([report] { report->GaveUp(); });
            confirm->Label = giveUp->FindChild("Text")->GetComponent<Text>();
            confirm->Message = findAnywhere(s, "Message");
            b->RemoveAllListeners();
            b->AddListener([confirm] { confirm->Tap(); });
        }
    // The speed chosen in a battle is the speed the next ones start at, as the settings show it.
    speed->AddListener([] { Prefs::SetNumber(pref::BattleSpeed, BattleSpeedControl::Chosen); });
}

// The report sits on an object of its own, so it stays active while its card is hidden. A null
// launch control is allowed and passed on as null.
BattleReport* buildResults(Scene& s, GameObject* canvas, LunchingAttack* lunch) {
    GameObject* obj = s.CreateObject("BattleReport");
    auto* report = obj->AddComponent<BattleReport>();
    report->Castle = findAnywhere(s, "GateWayMain");
    report->EnemyParent = findAnywhere(s, "EnemyParent");
    report->Lunch = lunch ? lunch->object() : nullptr;
    report->GroundY = kBattleGroundY;

    auto* card = kit::Image(s, canvas, "ResultsCard", art::GetSprite(art::sprite::Panel), {0, 10}, {560, 480}, Color::White(), true);
    // The button is on the card itself, so a tap on a child, such as the large shade below, can
    // also count as a tap on the card.
    card->gameObject().AddComponent<Button>()->AddListener([report] { report->Close(); });
    GameObject* c = card->object();
    // The card has the whole screen while it shows: a tap anywhere closes it and reaches nothing
    // beneath (left-handed, the start button lies where the launch control was pressed).
    auto* shade = kit::Image(s, c, "ResultsShade", nullptr, {0, -10}, {1400, 800}, Color::Clear(), true);
    // The shade's offset of -10 cancels the card's +10, which centres its 1400 by 800 on the
    // canvas. As a child of the card it appears and disappears with it.
    shade->sprite = nullptr;
    report->Title = kit::Label(s, c, "ResultsTitle", "", {0, 198}, {500, 56}, 40, kit::kInk, Text::Align::MiddleCenter, true);
    report->Reason = kit::Label(s, c, "Reason", "", {0, 152}, {500, 34}, 24, kit::kInk, Text::Align::MiddleCenter, false);
    // The figures end above the repair line.
    report->Lines = kit::Label(s, c, "Lines", "", {0, 69}, {480, 120}, 22, kit::kInk, Text::Align::MiddleCenter, true);
    report->Repaired = kit::Label(s, c, "Repaired", "", {0, -6}, {480, 26}, 18, Color{0.35f, 0.3f, 0.4f, 1}, Text::Align::MiddleCenter, false);
    // Up to two tips, the more important first.
    report->Tip = kit::Label(s, c, "Tip", "", {0, -56}, {500, 72}, 19, Color{0.62f, 0.22f, 0.12f, 1}, Text::Align::MiddleCenter, true);
    // The rows are packed tightly: the first tip covers -92 to -20, this one -168 to -96, and the
    // closing line starts at -192. A taller tip or a larger font needs the rows below moved as
    // well.
    report->Tip2 = kit::Label(s, c, "Tip2", "", {0, -132}, {500, 72}, 19, Color{0.62f, 0.22f, 0.12f, 1}, Text::Align::MiddleCenter, true);
    report->CloseHint = kit::Label(s, c, "Close", "Tap to close", {0, -206}, {300, 28}, 17, Color{0.35f, 0.3f, 0.4f, 1}, Text::Align::MiddleCenter, false);
    c->SetActive(false);
    report->Card = c;
    return report;
}

void buildGuide(Scene& s, GameObject* canvas, LunchingAttack* lunch, GameObject* stallBar) {
    GameObject* hint = kit::Node(s, canvas, "FirstStepHint");
    auto* arrow = kit::Image(s, hint, "Arrow", art::GetSprite(art::sprite::ArrowDown), {0, 0}, {52, 52}, Color::White(), false);
    auto* bubble = kit::Image(s, hint, "Bubble", art::GetSprite(art::sprite::Bubble), {0, 255}, {430, 48}, Color::White(), false);
    auto* line = kit::Label(s, bubble->object(), "Text", "", {-30, 0}, {350, 44}, 21, kit::kInk, Text::Align::MiddleCenter, true);
    // Created before the skip button, whose action captures it, and kept apart from the hint, so
    // that hiding the hint does not stop the guide.
    auto* guide = s.CreateObject("FirstSteps")->AddComponent<FirstSteps>();
    auto* skip = kit::MakeButton(s, bubble->object(), "SkipTips", "Skip", {172, 0}, {76, 40}, [guide] { guide->SkipAll(); }, 18);
    guide->Bubble = bubble;
    guide->Skip = skip->object();
    guide->Hint = hint;
    guide->Arrow = arrow->object();
    guide->ArrowDownLook = art::GetSprite(art::sprite::ArrowDown);
    guide->ArrowUpLook = art::GetSprite(art::sprite::ArrowUp);
    guide->Line = line;
    guide->SlimeParent = findAnywhere(s, "SlimeParent");
    guide->Selection = findAnywhere(s, "SC");
    guide->Places = findAnywhere(s, "CasUICOPY");
    guide->PlaceButton = findAnywhere(s, "ButtonSlimePlace");
    guide->PlacementPanel = findAnywhere(s, "SlimeCascleUI");
    // The placement panel is listed here as well as in its own field, so its lookup above has to
    // come first.
    guide->FlowPanels = {guide->PlacementPanel, findAnywhere(s, "SlimeCasStatusUI")};
    guide->BattleButton = findAnywhere(s, "ButtonBattle");
    guide->StatusButton = findAnywhere(s, "ButtonSlimeStatus");
    // Of the markers the presentation builder makes, only the one from view 0 to view 2 passes
    // both tests: its target is 2 and it is the right-hand one. If none matches, CastleMarker
    // stays unset.
    if (GameObject* markers = findAnywhere(s, "NavigationMarkers"))
        for (int i = 0; i < markers->childCount(); ++i)
            if (auto* move = markers->child(i)->GetComponent<CameraMove01>(); move && move->Position == 2 && markers->child(i)->name == "MarkerRight")
                guide->CastleMarker = markers->child(i);
    guide->StatusPanel = findAnywhere(s, "SlimeStatusUI");
    guide->LevelUpButton = guide->StatusPanel ? guide->StatusPanel->FindChild("ButtonLevelUp") : nullptr;
    // The canvas passed in is the one for the aids; the Back button belongs to the main
    // interface's canvas, hence this separate lookup.
    if (GameObject* canvasMain = findAnywhere(s, "Canvas")) guide->BackButton = canvasMain->FindChild("ButtonCancel");
    guide->Lunch = lunch ? lunch->object() : nullptr;
    guide->StallBar = stallBar;
    hint->SetActive(false);
}

// In the hint bar's place, where the first-steps hints stand in battle, and no wider than the room
// between the clock's words and the battle's buttons: how to hit the enemies of a stalled battle,
// and the way out.
GameObject* buildStallHint(Scene& s, GameObject* canvas) {
    // The behaviour hides the bar: it watches from an object of its own that stays active.
    auto* hint = s.CreateObject("StallWatch")->AddComponent<StallHint>();
    auto* bubble = kit::Image(s, canvas, "StallHint", art::GetSprite(art::sprite::Bubble), {0, 150}, {600, 116}, Color::White(), false);
    GameObject* bar = bubble->object();
    hint->Bar = bar;
    // This text covers -22 to 50 and the give-up line -50 to -26, so the two do not overlap and
    // both fit the bar's half height of 58.
    hint->Line = kit::Label(s, bar, "Text", "", {0, 14}, {560, 72}, 18, kit::kInk, Text::Align::MiddleCenter, true);
    hint->GiveUpLine = kit::Label(s, bar, "GiveUpText", "", {0, -38}, {540, 24}, 16, Color{0.35f, 0.3f, 0.4f, 1}, Text::Align::MiddleCenter, false);
    hint->EnemyParent = findAnywhere(s, "EnemyParent");
    hint->Castle = findAnywhere(s, "GateWayMain");
    hint->StageCuUI = findAnywhere(s, "StageCurrent");
    bar->SetActive(false);
    return bar;
}

void buildPause(Scene& s) {
    // Order 90 puts the menu above the aids at 40, and below the focus frame at 99 and the fade at
    // 100.
    GameObject* canvas = kit::MakeCanvas(s, "PauseCanvas", 90);
    auto* dim = kit::Image(s, canvas, "PauseDim", art::GetSprite(art::sprite::AimDot), {0, 0}, {1400, 800}, Color{0.05f, 0.03f, 0.08f, 0.6f}, true);
    dim->sprite = nullptr;  // a plain dim rectangle that takes every tap
    GameObject* o = dim->object();
    auto* panel = kit::Image(s, o, "PausePanel", art::GetSprite(art::sprite::Panel), {0, 0}, {420, 530}, Color::White(), true);
    kit::Label(s, panel->object(), "Title", "Paused", {0, 200}, {360, 56}, 40, kit::kInk, Text::Align::MiddleCenter, true);
    // Kept apart from the overlay, so the pause button can find the menu by this name and call it
    // while the overlay is hidden.
    auto* menu = s.CreateObject("PauseMenu")->AddComponent<PauseMenu>();
    menu->TitleScene = kTitleScene;
    kit::MakeButton(s, panel->object(), "ButtonResume", "Resume", {0, 120}, {280, 64}, [menu] { menu->Resume(); }, 26);
    kit::MakeButton(s, panel->object(), "ButtonPauseSettings", "Settings", {0, 45}, {280, 64}, [menu] { menu->OpenSettings(); }, 24);
    auto* sound = kit::MakeButton(s, panel->object(), "ButtonSound", "Sound: On", {0, -30}, {280, 64}, [menu] { menu->ToggleSound(); }, 24);
    kit::MakeButton(s, panel->object(), "ButtonQuitToTitle", "Quit to title", {0, -105}, {280, 64}, [menu] { menu->QuitToTitle(); }, 24);
    kit::MakeButton(s, panel->object(), "ButtonQuitGame", "Quit game", {0, -180}, {280, 64}, [menu] { menu->QuitGame(); }, 24);
    menu->SoundLabel = sound->object()->FindChild("Text")->GetComponent<Text>();
    // The panel and its buttons are children of the dim rectangle, so switching this one object
    // shows or hides the whole menu.
    menu->Overlay = o;
    o->SetActive(false);
}

}  // namespace

// Also works without a launch control or the placement objects: the lookups are stored as they
// come, null included.
KeyControls* BuildKeyControls(Scene& s, LunchingAttack* lunch) {
    GameObject* canvas = kit::MakeCanvas(s, "FocusCanvas", 99);
    GameObject* frame = kit::Node(s, canvas, "FocusFrame");
    // The four sides start as small squares at the centre; nothing here gives them their final
    // place or length. They do not catch taps, so the framed control still gets them.
    for (const char* side : {"Top", "Bottom", "Left", "Right"})
        kit::Image(s, frame, side, nullptr, {0, 0}, {4, 4}, Color{1, 0.85f, 0.2f, 1}, false);
    frame->SetActive(false);
    auto* keys = s.CreateObject("KeyControls")->AddComponent<KeyControls>();
    keys->Lunch = lunch;
    keys->FocusFrame = frame;
    keys->PlacementPanel = findAnywhere(s, "SlimeCascleUI");
    keys->Places = findAnywhere(s, "CasUICOPY");
    return keys;
}

void BuildPlayerAids(Scene& s) {
    GameObject* lunchObj = findAnywhere(s, "ButtonLunch");
    // A missing button and a button without the component both end as null, which the calls below
    // either skip or accept.
    auto* lunch = lunchObj ? lunchObj->GetComponent<LunchingAttack>() : nullptr;
    GameObject* canvas = kit::MakeCanvas(s, "AidsCanvas", 40);
    if (lunch) buildAim(s, lunch);
    BattleReport* report = buildResults(s, canvas, lunch);
    // Without the battle display its buttons are left out, and giving up keeps its original action
    // without asking first.
    if (GameObject* hud = findAnywhere(s, "BattleHud")) buildHud(s, hud, report);
    GameObject* stall = buildStallHint(s, canvas);
    buildGuide(s, canvas, lunch, stall);
    buildPause(s);
    BuildKeyControls(s, lunch);
}
