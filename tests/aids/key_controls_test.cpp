// Keys and game controllers in the real game scene: each works the control a tap would, a battle
// is won by either alone, and a record of them plays back to the same save.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "aids/AutoBattle.h"
#include "aids/FirstSteps.h"
#include "aids/KeyControls.h"
#include "aids/Prefs.h"
#include "autoplay/PlayerInput.h"
#include "items/Grids.h"
#include "items/Inventories.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "creation/ButtonSwitSC.h"
#include "platform/core/Application.h"
#include "platform/engine/Controls.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/InputLog.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/GamePads.h"
#include "platform/render/Input.h"
#include "platform/util/Random.h"
#include "presentation/CameraControl.h"
#include "records/Records.h"
#include "scenes/Scenes.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

void frames(int n) {
    HeadlessHost host;
    host.Run(n);
}

void key(int k, bool down) { TakeKey(k, down, false); }
void keyTap(int k) {
    key(k, true);
    key(k, false);
    frames(20);
}

int arrowKey(int direction) {
    static constexpr int arrows[] = {keys::Left, keys::Right, keys::Up, keys::Down};
    return arrows[direction];
}

bool focusedIs(const std::string& prefix) {
    const GameObject* f = KeyControls::Focused();
    return f && f->name.rfind(prefix, 0) == 0;
}

// The slimes in the field (on no castle place), and the castle places taken.
int fieldSlimes(Scene& s) {
    int n = 0;
    GameObject* parent = s.Find("SlimeParent");
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (auto* st = parent->child(i)->GetComponent<SlimeState>(); st && st->slimeState && st->slimeState->SlimePlaceIndex == -1) ++n;
    return n;
}
GameObject* selected(Scene& s) { return s.Find("SC")->GetComponent<SlimeSelection>()->SelectedSlime.get(); }
int placeOf(GameObject* slime) { return slime ? slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex : -2; }

// Walks the focus to the control named `name` with `step(direction)` (0 left, 1 right, 2 up,
// 3 down), each step the way the player sees the control lie from the focus.
template <class Step>
void walkTo(Scene& s, const std::string& name, Step step) {
    for (int i = 0; i < 60; ++i) {
        const auto list = KeyControls::Focusable(s);
        GameObject* target = nullptr;
        for (GameObject* o : list)
            if (o->name == name) target = o;
        ASSERT_NE(target, nullptr) << name << " can be focused";
        GameObject* f = KeyControls::Focused();
        if (f == target) return;
        if (std::find(list.begin(), list.end(), f) == list.end()) {
            step(3);  // nothing focused yet: any arrow shows the focus
            continue;
        }
        const Vec2 v = KeyControls::TapPoint(*target) - KeyControls::TapPoint(*f);
        step(std::abs(v.y) > std::abs(v.x) ? (v.y > 0 ? 2 : 3) : (v.x > 0 ? 1 : 0));
    }
    FAIL() << "the focus never reached " << name;
}

// The first castle place no slime stands on, by the castle's place list; -1 without the list.
int firstFreePlace(Scene& s) {
    auto copies = s.FindAll<SlimeInventoryCopy>();
    if (copies.empty()) return -1;
    int free = 0;
    while (free < CastlePlaceCount && SlimeOnPlace(copies.front()->SlimeList1, free)) ++free;
    return free;
}

// The focus, shown, on `name` within a second, before any arrow is pressed.
void expectFocusOn(Scene& s, const std::string& name, const char* what) {
    for (int i = 0; i < 60 && !focusedIs(name); ++i) frames(1);
    EXPECT_TRUE(focusedIs(name)) << what << " opened by a press hands the focus to " << name << ", not "
                                 << (KeyControls::Focused() ? KeyControls::Focused()->name : "nothing");
    GameObject* frame = s.Find("FocusFrame");
    EXPECT_TRUE(frame && frame->activeSelf()) << "the focus on " << name << " is shown";
}

// Each panel the home field opens, opened by `press` on its button (or by `pause`), starts with
// the focus on its first control; `back` (or `pause` again) closes it.
template <class Step, class Press, class Back, class Pause>
void openEveryPanel(Scene& s, Step step, Press press, Back back, Pause pause) {
    static const struct {
        const char* button;  // none: the pause key
        const char* first;
    } panels[] = {
        {"ButtonShop", "Card0"},
        {"ButtonSkills", "SkillRow0"},
        {"ButtonRaid", "Raid0"},
        {"ButtonSettings", "SettingMusicDown"},
        {"ButtonInventory", "Slot0"},  // the shown grid's first slot, not the tabs above it
        {nullptr, "ButtonResume"},
    };
    for (const auto& p : panels) {
        frames(30);
        if (p.button) {
            walkTo(s, p.button, step);
            ASSERT_TRUE(focusedIs(p.button));
            press();
        } else {
            pause();
            ASSERT_TRUE(Application::paused);
        }
        expectFocusOn(s, p.first, p.button ? p.button : "the pause menu");
        if (p.button) back();
        else pause();
        // Closed, the focus is back on the button that opened the panel.
        if (p.button) expectFocusOn(s, p.button, "closing the panel");
        EXPECT_FALSE(Application::paused);
        EXPECT_EQ(KeyControls::BackOut(s), nullptr) << (p.button ? p.button : "pause") << " closed";
    }
}

// Every field slime onto a free castle place, as a new player does it with `pick` (the next
// slime), `step` (the focus one way), `press` and `back`, reading the hint at each step.
template <class Pick, class Step, class Press, class Back>
void placeEverySlime(Scene& s, Pick pick, Step step, Press press, Back back, const char* pickWords) {
    const int starters = fieldSlimes(s);
    ASSERT_GE(starters, 2) << "a new game starts with slimes in the field";
    int placed = 0;
    for (int round = 0; round < 6 && fieldSlimes(s) > 0; ++round) {
        frames(30);
        pick();
        ASSERT_TRUE(focusedIs("Slime")) << "the pick key frames a field slime";
        ASSERT_NE(s.Find("FocusFrame"), nullptr);
        EXPECT_TRUE(s.Find("FocusFrame")->activeSelf()) << "the focus on a slime is shown";
        GameObject* slime = KeyControls::Focused();
        EXPECT_NE(s.Find("FirstSteps")->GetComponent<FirstSteps>()->Line->text.find(pickWords), std::string::npos)
            << s.Find("FirstSteps")->GetComponent<FirstSteps>()->Line->text;
        press();
        ASSERT_EQ(selected(s), slime) << "pressed, the slime is picked as a tap picks it";
        expectFocusOn(s, "ButtonSlimeWork", "the slime's menu");
        walkTo(s, "ButtonSlimePlace", step);
        ASSERT_TRUE(focusedIs("ButtonSlimePlace"));
        press();
        // The first free place has the focus, shown, before any arrow is pressed.
        const int free = firstFreePlace(s);
        ASSERT_GE(free, 0);
        const std::string cell = "Place" + std::to_string(free);
        expectFocusOn(s, cell, "the placement panel");
        walkTo(s, cell, step);
        ASSERT_TRUE(focusedIs(cell)) << cell;
        press();
        EXPECT_EQ(placeOf(slime), free) << "on the castle";
        ++placed;
        back();
        ASSERT_EQ(selected(s), nullptr) << "backed out for the next slime";
    }
    EXPECT_EQ(fieldSlimes(s), 0) << "every slime is on the castle";
    EXPECT_EQ(placed, starters);
}

struct KeyControlsTest : ::testing::Test {
    testdir::TempDir tmp{"gg-keys"};
    Scene* s = nullptr;
    LunchingAttack* lunch = nullptr;

    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = tmp.path / "data";
        Random::SetBaseSeed(5);
        Prefs::UseMemory();
        RegisterScenes();
        SceneManager::LoadNow(kGameScene);
        s = SceneManager::current();
        frames(90);
        lunch = s->Find("ButtonLunch")->GetComponent<LunchingAttack>();
    }
    void TearDown() override {
        Application::paused = false;
        KeyControls::LastUsed = KeyControls::Device::Pointer;  // the next test's player has not touched a key
        if (SceneManager::current()) SceneManager::Unload();
        Random::SetBaseSeed(std::nullopt);
    }
    void tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        bool ok = false;
        for (int i = 0; i < 120 && !(ok = play::TapObject(*s, *o)); ++i) frames(1);
        ASSERT_TRUE(ok) << o->name << " can be tapped";
        frames(40);
    }
    // The first slime on the castle by pointer (slimes on the field are not controls).
    void placeFirstSlime() {
        tap(s->Find("SlimeParent")->child(0));
        tap(s->Find("ButtonSlimePlace"));
        tap(GameObject::FindBelow(s->Find("SlimeCascleUI"), "Place0"));
        tap(s->Find("ButtonCancel"));
        frames(30);
    }
    // Plays the battle to its end through `hold` and `release`, aiming as Auto would: the
    // default pull of the keys is Auto's 45 degrees, so only the hold's length is chosen.
    template <class Hold, class Let>
    void fight(Hold hold, Let release) {
        GameObject* enemies = s->Find("EnemyParent");
        for (int i = 0; i < 120 * 60 && StageCurrent::IsItFighting; ++i) {
            auto r = auto_aim::Plan(*s, *lunch, enemies);
            if (!r) {
                frames(5);
                continue;
            }
            hold();
            frames(int(r->holdSeconds * 60));
            release();
            frames(12);
        }
    }
};

TEST_F(KeyControlsTest, KeysPressTheSameButtonsATapWould) {
    placeFirstSlime();
    // I opens the inventory; Escape closes it before it would pause.
    GameObject* inventory = s->Find("ButtonInventory");
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(KeyControls::BackOut(*s), nullptr) << "the home field has no panel to close";
    keyTap('i');
    ASSERT_NE(KeyControls::BackOut(*s), nullptr) << "the inventory shows its close control";
    keyTap(keys::Escape);
    EXPECT_FALSE(Application::paused) << "Escape closed the panel instead of pausing";
    EXPECT_EQ(KeyControls::BackOut(*s), nullptr) << "the inventory is closed";
    keyTap(keys::Escape);
    EXPECT_TRUE(Application::paused) << "with nothing open, Escape pauses";
    keyTap(keys::Escape);
    EXPECT_FALSE(Application::paused);

    // Tab and Shift-Tab walk the controls a tap can reach; Enter presses the focused one.
    const auto reachable = KeyControls::Focusable(*s);
    ASSERT_GE(reachable.size(), 2u);
    keyTap(keys::Tab);
    EXPECT_EQ(KeyControls::Focused(), reachable[0]);
    EXPECT_TRUE(s->Find("FocusFrame")) << "the focus is shown";
    keyTap(keys::Tab);
    EXPECT_EQ(KeyControls::Focused(), reachable[1]);
    key(keys::Shift, true);
    keyTap(keys::Tab);
    keyTap(keys::Tab);
    key(keys::Shift, false);
    EXPECT_EQ(KeyControls::Focused(), reachable.back()) << "Shift-Tab wraps round";
    // Out of battle the arrows move to the nearest control that way.
    keyTap(keys::Tab);
    ASSERT_EQ(KeyControls::Focused(), reachable[0]);
    GameObject* below = KeyControls::Toward(*s, reachable[0], 3);
    ASSERT_NE(below, nullptr);
    EXPECT_LT(KeyControls::TapPoint(*below).y, KeyControls::TapPoint(*reachable[0]).y);
    keyTap(keys::Down);
    EXPECT_EQ(KeyControls::Focused(), below);
    keyTap(keys::Up);
    EXPECT_EQ(KeyControls::Focused(), KeyControls::Toward(*s, below, 2));
    Button* button = nullptr;
    for (GameObject* o : reachable)
        if (o->GetComponent<Button>() && o->name == "ButtonShop") button = o->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    for (int i = 0; i < 80 && KeyControls::Focused() != &button->gameObject(); ++i) keyTap(keys::Tab);
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    keyTap(keys::Return);
    EXPECT_EQ(clicks, 1);
    // The shop Enter opened hands the focus on; the one a tap opens leaves it to the pointer.
    expectFocusOn(*s, "Card0", "the shop");
    keyTap(keys::Escape);
    KeyControls::ResetStatics();  // nothing focused, as before the keys were touched
    tap(&button->gameObject());
    frames(60);
    EXPECT_EQ(KeyControls::Focused(), nullptr) << "a tap gives the shop no focus";
}

// The world's tap targets are in the focus too, each pressed as a tap would press it.
TEST_F(KeyControlsTest, TheFocusReachesWhatATapReachesInTheWorld) {
    const auto reachable = KeyControls::Focusable(*s);
    auto has = [&](const char* prefix) {
        return std::any_of(reachable.begin(), reachable.end(), [&](GameObject* o) { return o->name.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("Slime")) << "a field slime";
    EXPECT_TRUE(has("Marker")) << "the arrow to the next view";
    // Q and E walk the views as the shoulder buttons do; in the creator's view the machine itself
    // takes the press that opens it.
    const int home = CameraController::CameraPosition;
    GameObject* machine = s->Find("Creator");
    auto onScreen = [&] { return KeyControls::TapPoint(*machine).x > 0; };
    for (int i = 0; i < 4 && !onScreen(); ++i) {
        keyTap('q');
        frames(120);
    }
    ASSERT_TRUE(onScreen()) << "Q reaches the creator's view";
    auto here = KeyControls::Focusable(*s);
    auto creator = std::find(here.begin(), here.end(), machine);
    ASSERT_NE(creator, here.end()) << "the creator takes a tap";
    for (int i = 0; i < 80 && KeyControls::Focused() != *creator; ++i) keyTap(keys::Tab);
    keyTap(keys::Return);
    EXPECT_TRUE(ButtonSwitSC::SwitSC) << "Enter opened the creator";
    expectFocusOn(*s, "Slot0", "the creator");  // its inventory, where the hint sends the player
    keyTap(keys::Escape);
    EXPECT_FALSE(Application::paused);
    EXPECT_FALSE(ButtonSwitSC::SwitSC) << "Escape closed it";
    for (int i = 0; i < 4 && CameraController::CameraPosition != home; ++i) keyTap('e');
    EXPECT_EQ(CameraController::CameraPosition, home);

    // A slime already picked leaves the field slimes out: a tap on them does nothing then.
    frames(90);
    keyTap('s');
    ASSERT_TRUE(focusedIs("Slime"));
    keyTap(keys::Return);
    ASSERT_NE(selected(*s), nullptr);
    for (GameObject* o : KeyControls::Focusable(*s)) EXPECT_EQ(o->GetComponent<SlimeClick>(), nullptr) << o->name;
}

// M (or X on a controller) moves an item between grid slots as a drag from slot to slot does.
TEST_F(KeyControlsTest, KeysMoveAnItemBetweenGridSlotsAsADragDoes) {
    auto* materials = s->Find("MaterialInventory")->GetComponent<MaterialInventory>();
    auto* catalogue = s->Find("DatabaseMT")->GetComponent<MaterialInventory>();
    Material found;
    for (int i = 0; i < catalogue->ReturnLength() && found.materialID == 0; ++i) found = *catalogue->ReturnIndexMaterial(i);
    found.Amount = 2;
    ASSERT_TRUE(materials->AddMaterialAmount(found)) << "a material, as a battle drops it";
    const int first = materials->ReturnIndexMaterial(0)->materialID;
    ASSERT_NE(first, 0);
    ASSERT_EQ(materials->ReturnIndexMaterial(5)->materialID, 0);
    keyTap('i');
    frames(30);
    auto tabTo = [&](const std::string& name) {
        for (int i = 0; i < 120 && !(KeyControls::Focused() && KeyControls::Focused()->name == name); ++i) keyTap(keys::Tab);
        ASSERT_TRUE(KeyControls::Focused() && KeyControls::Focused()->name == name) << name;
    };
    tabTo("Slot0");
    ASSERT_TRUE(KeyControls::Focused()->parent()->GetComponent<SlotImportM>()) << "the materials tab shows first";
    keyTap('m');
    ASSERT_NE(KeyControls::Carried(), nullptr) << "picked up";
    keyTap(keys::Escape);
    EXPECT_EQ(KeyControls::Carried(), nullptr) << "Escape puts it back";
    EXPECT_NE(KeyControls::BackOut(*s), nullptr) << "and leaves the inventory open";
    keyTap('m');
    tabTo("Slot5");
    keyTap('m');
    EXPECT_EQ(KeyControls::Carried(), nullptr);
    EXPECT_EQ(materials->ReturnIndexMaterial(5)->materialID, first) << "moved";
    EXPECT_EQ(materials->ReturnIndexMaterial(0)->materialID, 0) << "swapped with the empty slot";
    // An empty slot picks up nothing.
    tabTo("Slot0");
    keyTap('m');
    EXPECT_EQ(KeyControls::Carried(), nullptr);

    // Put down where no such item goes, it says why, as a drag let go there does.
    keyTap('i');
    frames(30);
    keyTap('s');
    keyTap(keys::Return);
    ASSERT_NE(selected(*s), nullptr);
    tabTo("ButtonSlimeStatus");
    keyTap(keys::Return);
    frames(30);
    tabTo("Slot5");
    keyTap('m');
    ASSERT_NE(KeyControls::Carried(), nullptr);
    GameObject* statusPanel = s->Find("SlimeStatusUI");
    GameObject* worn = nullptr;
    for (GameObject* o : KeyControls::Focusable(*s))
        for (GameObject* p = o; p && !worn; p = p->parent())
            if (p == statusPanel) worn = o;
    ASSERT_NE(worn, nullptr) << "the status panel shows a control";
    for (int i = 0; i < 120 && KeyControls::Focused() != worn; ++i) keyTap(keys::Tab);
    keyTap('m');
    EXPECT_EQ(KeyControls::Carried(), nullptr) << "let go";
    EXPECT_EQ(s->Find("Message")->FindChild("Text")->GetComponent<Text>()->text, "A material cannot be worn.");
    EXPECT_EQ(materials->ReturnIndexMaterial(5)->materialID, first) << "and it stays where it was";
}

// Keys put, move, swap and take down castle slimes by the rules a tap on a place follows.
TEST_F(KeyControlsTest, KeysPlaceMoveAndTakeDownSlimesAsTapsDo) {
    auto press = [] { keyTap(keys::Return); };
    auto tabTo = [&](const std::string& name) {
        for (int i = 0; i < 80 && !(KeyControls::Focused() && KeyControls::Focused()->name == name); ++i) keyTap(keys::Tab);
        ASSERT_TRUE(KeyControls::Focused() && KeyControls::Focused()->name == name) << name;
    };
    GameObject* slimes = s->Find("SlimeParent");
    ASSERT_GE(slimes->childCount(), 2);
    auto pickByKeys = [&] {
        frames(60);
        keyTap('s');
        GameObject* slime = KeyControls::Focused();
        press();
        ASSERT_NE(slime, nullptr);
        ASSERT_EQ(selected(*s), slime);
    };
    pickByKeys();
    GameObject* first = selected(*s);
    tabTo("ButtonSlimePlace");
    press();
    tabTo("Place3");
    press();
    EXPECT_EQ(placeOf(first), 3);
    tabTo("Place7");
    press();
    EXPECT_EQ(placeOf(first), 7) << "moved";
    keyTap(keys::Escape);
    ASSERT_EQ(selected(*s), nullptr);

    pickByKeys();
    GameObject* second = selected(*s);
    ASSERT_NE(second, first);
    tabTo("ButtonSlimePlace");
    press();
    tabTo("Place7");
    press();
    EXPECT_EQ(placeOf(second), 7) << "on the taken place";
    EXPECT_EQ(placeOf(first), -1) << "the one there is taken down";
    tabTo("Place7");
    press();
    EXPECT_EQ(placeOf(second), -1) << "its own place again takes it down";
}

TEST_F(KeyControlsTest, TheKeyboardAloneWinsTheFirstBattleFromANewGame) {
    openEveryPanel(
        *s, [](int d) { keyTap(arrowKey(d)); }, [] { keyTap(keys::Return); }, [] { keyTap(keys::Escape); }, [] { keyTap(keys::Escape); });
    placeEverySlime(
        *s, [] { keyTap('s'); }, [](int d) { keyTap(arrowKey(d)); }, [] { keyTap(keys::Return); }, [] { keyTap(keys::Escape); }, "Press S");
    ASSERT_TRUE(!HasFailure());
    EXPECT_EQ(FirstSteps::Words(FirstSteps::Step::TapBattle), "Press B to start") << "the hints name the keys";
    keyTap('b');
    for (int i = 0; i < 240 && !StageCurrent::IsItFighting; ++i) frames(1);
    ASSERT_TRUE(StageCurrent::IsItFighting) << "B starts the battle";
    frames(10);
    ASSERT_NE(s->Find("SkillButton0"), nullptr) << "the skill bar shows";
    // A skill key presses its skill's button (refused here: nothing is learned yet).
    int used = 0;
    s->Find("SkillButton0")->GetComponent<Button>()->onRefused.push_back([&] { ++used; });
    s->Find("SkillButton0")->GetComponent<Button>()->onClick.push_back([&] { ++used; });
    keyTap('1');
    EXPECT_EQ(used, 1);
    // Up and Right held turn the aim; the throw is released with Space.
    const Vec2 home = play::ScreenPointOf(*lunch->object());
    key(keys::Space, true);
    frames(2);
    const float rested = lunch->GetAngle();
    key(keys::Up, true);
    frames(5);
    key(keys::Up, false);
    EXPECT_NE(lunch->GetAngle(), rested) << "the arrows aim";
    // The mouse aims too: the control follows it, as a drag would take it.
    play::MoveTo(*s, home + Vec2{-40, 0});
    frames(2);
    EXPECT_NEAR(lunch->GetAngle(), 0, 1) << "pointed left of the control, the throw goes right";
    key(keys::Space, false);
    frames(2);
    EXPECT_FALSE(lunch->pointerDown) << "released";
    fight([] { key(keys::Space, true); }, [] { key(keys::Space, false); });
    EXPECT_FALSE(StageCurrent::IsItFighting) << "the battle ended within two minutes";
    frames(120);
    EXPECT_EQ(PlayerInfor::Stage, 2) << "won";
    // The results card says how to close it with the keys in hand, and Enter does.
    GameObject* card = s->Find("ResultsCard");
    for (int i = 0; i < 300 && !card->activeSelf(); ++i) frames(1);
    ASSERT_TRUE(card->activeSelf());
    expectFocusOn(*s, "ResultsCard", "the end of a battle");
    EXPECT_EQ(card->FindChild("Close")->GetComponent<Text>()->text, "Press Enter to close");
    keyTap(keys::Return);
    EXPECT_FALSE(card->activeSelf()) << "Enter closed the card";
    // The castle button opens the placement panel on the first free place; Escape closes it as
    // the button would, before it pauses.
    frames(60);
    walkTo(*s, "ButtonCastle", [](int d) { keyTap(arrowKey(d)); });
    keyTap(keys::Return);
    expectFocusOn(*s, "Place" + std::to_string(firstFreePlace(*s)), "the castle button");
    keyTap(keys::Escape);
    EXPECT_FALSE(Application::paused) << "Escape closed the castle's panel instead of pausing";
    EXPECT_FALSE(SlimeCasUITrans::SwitchCasUI);
}

// The results card is the top layer once it shows: Escape puts it away, as it closes a panel,
// and only the next Escape pauses.
TEST_F(KeyControlsTest, EscapeClosesTheResultsCardBeforeItPauses) {
    placeFirstSlime();
    keyTap('b');
    for (int i = 0; i < 240 && !StageCurrent::IsItFighting; ++i) frames(1);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    frames(30);
    tap(s->Find("ButtonGiveUp"));
    tap(s->Find("ButtonGiveUp"));
    GameObject* card = s->Find("ResultsCard");
    for (int i = 0; i < 600 && !(card && card->activeSelf()); ++i) {
        frames(1);
        if (!card) card = s->Find("ResultsCard");
    }
    ASSERT_TRUE(card && card->activeSelf());
    keyTap(keys::Escape);
    EXPECT_FALSE(card->activeSelf()) << "Escape closed the card";
    EXPECT_FALSE(Application::paused) << "instead of pausing over it";
    keyTap(keys::Escape);
    EXPECT_TRUE(Application::paused) << "with the card gone, Escape pauses";
    keyTap(keys::Escape);
}

// A virtual controller, plugged in after the game started, through SDL's own controller layer.
TEST_F(KeyControlsTest, AVirtualControllerAloneWinsTheFirstBattleFromANewGame) {
    GamePads pads;
    ASSERT_TRUE(pads.Start()) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = nullptr;
    auto pump = [&] {
        SDL_Event e;
        InputEvent in;
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&e)) {
            if (!pads.Translate(e, in)) continue;
            if (in.kind == InputKind::PadButton) TakePadButton(in.control, in.down);
            else TakePadAxis(in.control, in.value);
        }
        if (!joy && pads.Open() > 0) joy = SDL_JoystickFromPlayerIndex(0);
    };
    pump();
    ASSERT_EQ(pads.Open(), 1) << "the plugged-in controller is opened";
    joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);
    for (int t : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) SDL_JoystickSetVirtualAxis(joy, t, SDL_JOYSTICK_AXIS_MIN);
    auto button = [&](int b) {
        SDL_JoystickSetVirtualButton(joy, b, 1);
        pump();
        frames(2);
        SDL_JoystickSetVirtualButton(joy, b, 0);
        pump();
        frames(20);
    };
    auto trigger = [&](bool down) {
        // A virtual stick's axis spans the trigger's whole travel from its lowest value.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
        pump();
    };

    static constexpr int dpad[] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                   SDL_CONTROLLER_BUTTON_DPAD_DOWN};
    auto step = [&](int d) { button(dpad[d]); };
    openEveryPanel(
        *s, step, [&] { button(SDL_CONTROLLER_BUTTON_A); }, [&] { button(SDL_CONTROLLER_BUTTON_B); },
        [&] { button(SDL_CONTROLLER_BUTTON_START); });
    placeEverySlime(
        *s, [&] { button(SDL_CONTROLLER_BUTTON_X); }, step, [&] { button(SDL_CONTROLLER_BUTTON_A); }, [&] { button(SDL_CONTROLLER_BUTTON_B); },
        "Press X");
    ASSERT_TRUE(!HasFailure());
    // The d-pad walks the focus to "Battle!", A presses it (Y would too).
    walkTo(*s, "ButtonBattle", step);
    ASSERT_TRUE(KeyControls::Focused() && KeyControls::Focused()->name == "ButtonBattle");
    button(SDL_CONTROLLER_BUTTON_A);
    for (int i = 0; i < 240 && !StageCurrent::IsItFighting; ++i) frames(1);
    ASSERT_TRUE(StageCurrent::IsItFighting) << "A pressed Battle!";
    // Start pauses and resumes; the left stick aims while the trigger holds.
    button(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Application::paused);
    button(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Application::paused);
    trigger(true);
    frames(2);
    ASSERT_TRUE(lunch->pointerDown) << "the trigger holds the launch control";
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    frames(2);
    EXPECT_NEAR(lunch->GetAngle(), 0, 1) << "the stick to the right aims right";
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump();
    trigger(false);
    frames(2);
    EXPECT_FALSE(lunch->pointerDown);
    fight([&] { trigger(true); }, [&] { trigger(false); });
    EXPECT_FALSE(StageCurrent::IsItFighting) << "the battle ended within two minutes";
    frames(120);
    EXPECT_EQ(PlayerInfor::Stage, 2) << "won";
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(pads.Open(), 0) << "unplugged";
}

}  // namespace

namespace {

// Keys and controller events given as the window gives them: recorded for the next frame, then taken.
void hostKey(int k, bool down) {
    InputLog::Key(k, down);
    TakeKey(k, down, false);
}
void hostButton(int b, bool down) {
    InputLog::PadButton(b, down);
    TakePadButton(b, down);
}
void hostAxis(int a, float v) {
    InputLog::PadAxis(a, v);
    TakePadAxis(a, v);
}

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(KeyReplay, ARecordOfKeysAndControllerEventsPlaysBackToTheSameSave) {
    testdir::TempDir tmp{"gg-keys-replay"};
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    Prefs::UseMemory();
    RegisterScenes();
    const fs::path record = tmp.path / "run.jsonl";
    ReplayStart start;
    start.version = "test";
    start.seed = 5;
    start.scene = "game";

    // The recorded run from a new game: the slimes placed by keys, Battle! by the d-pad and A,
    // then throws by Space with the arrows and by the trigger with the stick, in turn.
    GamePaths::dataDir = tmp.path / "recorded";
    Random::SetBaseSeed(5);
    std::string error;
    ASSERT_TRUE(InputLog::Record(record, start, &error)) << error;
    SceneManager::LoadNow(kGameScene);
    Scene* s = SceneManager::current();
    frames(90);
    auto hostKeyTap = [](int k) {
        hostKey(k, true);
        frames(1);
        hostKey(k, false);
        frames(20);
    };
    placeEverySlime(
        *s, [&] { hostKeyTap('s'); }, [&](int d) { hostKeyTap(arrowKey(d)); }, [&] { hostKeyTap(keys::Return); },
        [&] { hostKeyTap(keys::Escape); }, "Press S");
    ASSERT_FALSE(HasFailure());
    frames(30);
    for (int i = 0; i < 40 && !(KeyControls::Focused() && KeyControls::Focused()->name == "ButtonBattle"); ++i) {
        hostButton(pad::DpadDown, true);
        frames(1);
        hostButton(pad::DpadDown, false);
        frames(3);
    }
    hostButton(pad::A, true);
    frames(1);
    hostButton(pad::A, false);
    for (int i = 0; i < 240 && !StageCurrent::IsItFighting; ++i) frames(1);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    auto* lunch = s->Find("ButtonLunch")->GetComponent<LunchingAttack>();
    GameObject* enemies = s->Find("EnemyParent");
    int throws = 0;
    for (int i = 0; i < 120 * 60 && StageCurrent::IsItFighting; ++i) {
        auto r = auto_aim::Plan(*s, *lunch, enemies);
        if (!r) {
            frames(5);
            continue;
        }
        const bool byKey = throws++ % 2 == 0;
        if (byKey) {
            hostKey(keys::Space, true);
            hostKey(keys::Right, true);
            frames(1);
            hostKey(keys::Right, false);
        } else {
            hostAxis(pad::TriggerRight, 1);
            hostAxis(pad::LeftX, 0.6f);
            hostAxis(pad::LeftY, -0.6f);
        }
        frames(int(r->holdSeconds * 60));
        if (byKey) hostKey(keys::Space, false);
        else hostAxis(pad::TriggerRight, 0);
        frames(12);
    }
    ASSERT_FALSE(StageCurrent::IsItFighting);
    frames(120);
    EXPECT_EQ(PlayerInfor::Stage, 2) << "won";
    EXPECT_GT(throws, 2);
    s->ApplicationQuit();
    InputLog::Close();
    SceneManager::Unload();
    const std::string recorded = bytes(GamePaths::SaveFile());
    ASSERT_FALSE(recorded.empty());
    const std::string text = bytes(record);
    for (const char* what : {"\"event\":\"key\"", "\"event\":\"button\"", "\"event\":\"axis\""})
        EXPECT_NE(text.find(what), std::string::npos) << what << " is recorded";

    // Played back on a new game, by a new player (the hints seen are not in the save).
    GamePaths::dataDir = tmp.path / "replayed";
    Random::SetBaseSeed(5);
    Prefs::UseMemory();
    ASSERT_TRUE(InputLog::Load(record, &error)) << error;
    SceneManager::LoadNow(kGameScene);
    frames(-1);
    ASSERT_TRUE(InputLog::Finished());
    SceneManager::current()->ApplicationQuit();
    InputLog::Close();
    SceneManager::Unload();
    Random::SetBaseSeed(std::nullopt);
    EXPECT_EQ(PlayerInfor::Stage, 2) << "won again";
    EXPECT_TRUE(bytes(GamePaths::SaveFile()) == recorded) << "the same save, byte for byte";
    KeyControls::LastUsed = KeyControls::Device::Pointer;
}

// The title: Enter starts the game as a tap anywhere does, Tab then reaches "Quit".
TEST(KeyTitle, EnterStartsTheGame) {
    testdir::TempDir tmp{"gg-keys-title"};
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    GamePaths::dataDir = tmp.path;
    Prefs::UseMemory();
    RegisterScenes();
    SceneManager::LoadNow(kTitleScene);
    frames(30);
    keyTap(keys::Tab);
    ASSERT_TRUE(KeyControls::Focused());
    EXPECT_EQ(KeyControls::Focused()->name, "ButtonQuit");
    keyTap(keys::Tab);
    EXPECT_EQ(KeyControls::Focused()->name, "TapToStart");
    keyTap(keys::Tab);
    key(keys::Shift, true);
    keyTap(keys::Tab);
    key(keys::Shift, false);
    EXPECT_EQ(KeyControls::Focused()->name, "TapToStart");
    SceneManager::LoadNow(kTitleScene);  // nothing focused
    frames(30);
    keyTap(keys::Return);
    for (int i = 0; i < 600 && SceneManager::activeSceneNumber() != kGameScene; ++i) frames(1);
    EXPECT_EQ(SceneManager::activeSceneNumber(), kGameScene);
    EXPECT_FALSE(Application::quitRequested);
    SceneManager::Unload();
    KeyControls::LastUsed = KeyControls::Device::Pointer;
}
