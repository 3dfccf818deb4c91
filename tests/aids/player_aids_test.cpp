// What helps a new player, in the real game scene: the first-time hints, the aim arc, the
// results card, the pause and the battle speed. None of it may change how a battle plays out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "aids/AimPreview.h"
#include "battle/ButtonStartBattle.h"
#include "battle/GateOfEnemy.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WindowHost.h"
#include "aids/BattleSpeed.h"
#include "platform/physics/Physics.h"
#include "platform/util/Random.h"
#include "aids/BattleResults.h"
#include "presentation/CameraControl.h"
#include "aids/FirstSteps.h"
#include "aids/Prefs.h"
#include "aids/Settings.h"
#include "presentation/SendingMessage.h"
#include "records/Records.h"
#include "records/SaveButtonForExample.h"
#include "autoplay/Autoplay.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

// Fixture for the tests below. Much of what the game keeps between frames is static (paths, random
// seed, prefs, pause flag, the loaded scene), so SetUp puts it into a known state and TearDown
// clears what a test may leave behind. Tests load the game scene, drive it with taps through
// play:: and step it with frames() or seconds(), then read components and statics to see what
// happened.
struct Game : ::testing::Test {
    testdir::TempDir tmp{"gg-aids"};
    // Initialised from tmp, so it has to stay declared after it: members are built in declaration
    // order.
    const fs::path dir = tmp.path;
    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir / "data";
        // A fixed seed makes runs repeatable. autoplay() and playShownAt() set their own seed
        // before they load, so their two runs can be compared with each other.
        Random::SetBaseSeed(3);
        // Prefs start in memory, so a test that doesn't ask for a file leaves no settings behind.
        // Tests about remembered settings call Prefs::UseFile themselves before load().
        Prefs::UseMemory();
        RegisterScenes();
    }
    // Runs after a failed ASSERT too, so it can't assume how far the test got: the scene may
    // already be unloaded, as autoplay() and playShownAt() leave it, and the game may still be
    // paused. A pause flag left set would carry over into the next test.
    void TearDown() override {
        if (SceneManager::current()) SceneManager::Unload();
        SceneManager::onBuilt = nullptr;
        Application::paused = false;
        Random::SetBaseSeed(std::nullopt);
        Prefs::UseMemory();
    }
    // Loads at once and returns the current scene. The reference, and any object or component
    // pointer taken from it, goes stale on Unload or the next load, so tests that restart the game
    // fetch everything again.
    Scene& load() {
        SceneManager::LoadNow(kGameScene);
        return *SceneManager::current();
    }
    // Each call makes a new host, but the game's state lives in the scene and the statics, so
    // calls in a row simply carry on. It is static so that Aimed can use it from outside the
    // fixture.
    static void frames(int n) {
        HeadlessHost host;
        host.Run(n);
    }
    // Counts 60 frames to a second and drops any fraction of a frame: seconds(0.5) runs 30 frames.
    static void seconds(double s) { frames(int(s * 60)); }
    // Null both when the object is missing and when it lacks the component. Callers that use the
    // result without a check rely on the scene having both.
    template <class T> static T* find(Scene& s, const char* name) {
        GameObject* o = s.Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

// The first slime in the field, not on the castle.
GameObject* firstFieldSlime(Scene& s) {
    // Walks the children in order and returns the first active one whose SlimePlaceIndex is -1, or
    // null if none is left. Placing a slime changes its index, so calling this again after a
    // placement gives the next slime; the tests that place two slimes depend on that.
    GameObject* parent = s.Find("SlimeParent");
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        GameObject* slime = parent->child(i);
        auto* st = slime->GetComponent<SlimeState>();
        if (slime->activeInHierarchy() && st && st->slimeState->SlimePlaceIndex == -1) return slime;
    }
    return nullptr;
}

// Depth first: a child's own name is checked, then everything under it, before the next sibling.
// The root's name is not checked. A null root gives null, so the result of s.Find can be passed
// straight in, and limiting the search to one panel keeps an equal name elsewhere in the scene
// from matching.
GameObject* below(GameObject* root, const std::string& name) {
    for (int i = 0; root && i < root->childCount(); ++i) {
        if (root->child(i)->name == name) return root->child(i);
        if (GameObject* d = below(root->child(i), name)) return d;
    }
    return nullptr;
}

TEST_F(Game, TheHintsFollowEachRealStepAndNeverShowAgainOnceDone) {
    // Settings go to a real file here because the end of the test starts a second session from it.
    // The file lies in config, outside the data directory, so deleting the save later leaves it in
    // place.
    Prefs::UseFile(dir / "config" / "settings.json");
    Scene& s = load();
    frames(90);
    auto* guide = find<FirstSteps>(s, "FirstSteps");
    ASSERT_NE(guide, nullptr);
    GameObject* hint = s.Find("FirstStepHint");
    ASSERT_NE(hint, nullptr) << "the first hint shows on a new game";
    EXPECT_EQ(guide->step(), FirstSteps::Step::TapSlime);

    using Step = FirstSteps::Step;
    // Tries the tap again for up to 120 frames, since TapObject fails while the control can't be
    // reached, then gives the game 40 frames to react. An ASSERT inside a lambda returns from the
    // lambda, not from the test, so the test goes on after a failed tap.
    auto tap = [&](GameObject* o) {
        ASSERT_NE(o, nullptr);
        bool ok = false;
        for (int i = 0; i < 120 && !(ok = play::TapObject(s, *o)); ++i) frames(1);  // panels still sliding
        ASSERT_TRUE(ok) << o->name << " is reachable under the hint";
        frames(40);
    };
    GameObject* picked = firstFieldSlime(s);
    tap(picked);
    EXPECT_EQ(guide->step(), Step::TapPlace);
    frames(60);
    {
        // The slime's close-up fills the top of the screen: the words lie clear of it.
        auto* look = picked->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(look && look->sprite);
        const Vec3 p = picked->position(), k = picked->lossyScale();
        const float w = look->sprite->worldWidth() * std::abs(k.x), h = look->sprite->worldHeight() * std::abs(k.y);
        // The rectangle starts at the position less the pivot's share of the size: with pivot 0.5,
        // width 2 and position 3 it runs from 2 to 4. The scale is taken as an absolute value
        // above because a mirrored sprite has a negative one, which would turn the width negative.
        const Rect r{p.x - look->sprite->pivotX * w, p.y - look->sprite->pivotY * h, w, h};
        GameObject* bubble = below(s.Find("FirstStepHint"), "Bubble");
        ASSERT_TRUE(bubble && bubble->activeInHierarchy());
        const Rect a = bubble->GetComponent<UIImage>()->WorldRect();
        // Two rectangles overlap when their spans cross on both axes. The comparisons are strict,
        // so edges that merely touch are allowed.
        EXPECT_FALSE(a.x < r.x + r.w && r.x < a.x + a.w && a.y < r.y + r.h && r.y < a.y + a.h) << "the hint lies over the chosen slime";
    }
    tap(s.Find("ButtonSlimePlace"));
    EXPECT_EQ(guide->step(), Step::TapCell);
    tap(below(s.Find("SlimeCascleUI"), "Place0"));
    // The other starter goes up too before the first battle: back to the field for it.
    EXPECT_EQ(guide->step(), Step::TapBack);
    frames(60);
    {
        // Takes the first behaviour that is a Graphic of whatever kind, so the same lambda
        // measures the bubble and the button without knowing how they are drawn.
        auto rectOf = [](GameObject* o) {
            for (auto& b : o->behaviours())
                if (auto* g = dynamic_cast<Graphic*>(b.get())) return g->WorldRect();
            return Rect{};
        };
        GameObject* bubble = below(s.Find("FirstStepHint"), "Bubble");
        ASSERT_TRUE(bubble && bubble->activeInHierarchy());
        const Rect a = rectOf(bubble), r = rectOf(below(s.Find("SlimeCascleUI"), "ButtonDeleteSlime"));
        EXPECT_FALSE(a.x < r.x + r.w && r.x < a.x + a.w && a.y < r.y + r.h && r.y < a.y + a.h) << "the hint lies over the placement panel's Release";
    }
    tap(s.Find("ButtonCancel"));
    // With one slime placed and another still in the field, the guide goes back to its first step;
    // the changed wording, checked next, tells this second round from the first.
    EXPECT_EQ(guide->step(), Step::TapSlime);
    EXPECT_EQ(s.Find("FirstStepHint")->GetComponentInChildren<Text>()->text, "Tap your next slime");
    tap(firstFieldSlime(s));
    EXPECT_EQ(guide->step(), Step::TapPlace);
    tap(s.Find("ButtonSlimePlace"));
    tap(below(s.Find("SlimeCascleUI"), "Place1"));
    EXPECT_EQ(guide->step(), Step::TapBattle);
    tap(s.Find("ButtonBattle"));
    seconds(2.0);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    EXPECT_EQ(guide->step(), Step::HoldLaunch);

    GameObject* control = s.Find("ButtonLunch");
    Vec2 at = play::ScreenPointOf(*control);
    // The press is held from here to the Release further down. After 0.5 s the step must not have
    // moved; after 0.5 + 1.8 = 2.3 s the ring is full and the hint turns to aiming. The moves
    // after that are offsets from the same pressed point.
    play::Press(s, at);
    seconds(0.5);
    EXPECT_EQ(guide->step(), Step::HoldLaunch) << "the ring is not full yet";
    seconds(1.8);
    EXPECT_EQ(guide->step(), Step::DragAim);
    play::MoveTo(s, at + Vec2{-20, -20});
    frames(1);
    play::MoveTo(s, at + Vec2{-50, -50});
    frames(2);
    EXPECT_EQ(guide->step(), Step::Release);
    // Pulled down to the foot of the screen, the control's lower half leaves it: the hint stays.
    play::MoveTo(s, at + Vec2{-30, -110});
    frames(2);
    GameObject* hintNow = s.Find("FirstStepHint");
    ASSERT_NE(hintNow, nullptr);
    EXPECT_TRUE(hintNow->activeSelf()) << "the release hint shows while the control is held low";
    EXPECT_EQ(hintNow->GetComponentInChildren<Text>()->text, FirstSteps::Words(Step::Release));
    play::Release(s, at + Vec2{-30, -110});
    frames(2);
    EXPECT_EQ(guide->step(), Step::Done);
    EXPECT_FALSE(s.Find("FirstStepHint")) << "the hint is gone";

    // Read while the scene is still loaded, so the flag has to reach the disk when the last step
    // is done, not when the game closes.
    std::ifstream in(dir / "config" / "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"guidanceDone\": true"), std::string::npos) << text;

    // A new run with the same settings starts without hints, even on a new game.
    SceneManager::Unload();
    // Deleting the save makes the next load a new game, so the settings file is all that can tell
    // the guide that the hints are done. From here on s and guide belong to the unloaded scene and
    // must not be used.
    fs::remove_all(GamePaths::dataDir);
    Prefs::UseFile(dir / "config" / "settings.json");
    Scene& again = load();
    frames(90);
    EXPECT_EQ(find<FirstSteps>(again, "FirstSteps")->step(), Step::Done);
    EXPECT_FALSE(again.Find("FirstStepHint"));
}

TEST_F(Game, HintsPassOverStepsAlreadyDoneAndTheSkipControlEndsThem) {
    Scene& s = load();
    frames(60);
    // Place both slimes, then open the placement panel: the hints pass over everything done and
    // point at the start button.
    auto tap = [&](GameObject* o) {
        ASSERT_NE(o, nullptr);
        bool ok = false;
        for (int i = 0; i < 120 && !(ok = play::TapObject(s, *o)); ++i) frames(1);
        ASSERT_TRUE(ok) << o->name;
        frames(30);
    };
    // The placed slime no longer counts as being in the field, so the second round picks the other
    // one. Cancel leaves the placement panel, and the next pick has to wait until slimes can be
    // chosen again.
    for (const char* cell : {"Place3", "Place4"}) {
        tap(firstFieldSlime(s));
        tap(s.Find("ButtonSlimePlace"));
        tap(below(s.Find("SlimeCascleUI"), cell));
        tap(s.Find("ButtonCancel"));
        while (!SlimeSelection::NowClickable) frames(1);  // the camera is still gliding home
    }
    auto* guide = find<FirstSteps>(s, "FirstSteps");
    EXPECT_EQ(guide->step(), FirstSteps::Step::TapBattle);
    GameObject* skip = s.Find("SkipTips");
    ASSERT_NE(skip, nullptr);
    // Skipping has to end in the same state as following the hints through: the step is Done and
    // the done key is set, so the hints don't come back.
    ASSERT_TRUE(play::TapObject(s, *skip));
    frames(2);
    EXPECT_EQ(guide->step(), FirstSteps::Step::Done);
    EXPECT_TRUE(Prefs::GetBool(FirstSteps::kDoneKey, false));
}

// Back home after a first win with the coins for a level-up and the first hints done: the hints
// lead to a first level-up, end once it is bought or skipped, and never show again; a player past
// the second stage (an old save) never sees them.
TEST_F(Game, AfterAFirstWinTheHintsLeadToAFirstLevelUpOnce) {
    using Step = FirstSteps::Step;
    enum class Way { Follow, Skip, PastStageTwo };
    struct Case {
        const char* name;
        Way way;
    } cases[] = {{"followed", Way::Follow}, {"skipped", Way::Skip}, {"an old save past stage 2", Way::PastStageTwo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A settings file for each case, so the level-up flag stored by one case can't hide the
        // hints in the next.
        const fs::path prefs = dir / c.name / "settings.json";
        Prefs::UseFile(prefs);
        // The level-up hints are meant for a player who has finished the first ones, so those are
        // marked done before any session starts.
        Prefs::SetBool(FirstSteps::kDoneKey, true);
        // A save as a first win leaves it (or an old one past stage 2), read as a session starts.
        if (SceneManager::current()) SceneManager::Unload();
        fs::remove_all(GamePaths::dataDir);
        // Builds the save by playing the part of an earlier session: load a new game, set stage
        // and money directly in PlayerInfor, then save through the game's own save button. The
        // session started below reads these values back from the save.
        load();
        frames(2);
        PlayerInfor::Stage = c.way == Way::PastStageTwo ? 3 : 2;
        PlayerInfor::Money = 4000;
        ASSERT_TRUE(find<SaveButtonForExample>(*SceneManager::current(), "SaveSystem")->OnClickSaveButton());
        // Acts as a restart: drop the scene, point Prefs at the case's file again, load, and give
        // the guide 90 frames to choose its step. The guide it returns belongs to the new scene,
        // so pointers from before the call are stale.
        const auto session = [&] {
            SceneManager::Unload();
            Prefs::UseFile(prefs);
            Scene& s = load();
            frames(90);
            return find<FirstSteps>(s, "FirstSteps");
        };
        FirstSteps* guide = session();
        Scene& s = *SceneManager::current();
        ASSERT_NE(guide, nullptr);
        if (c.way == Way::PastStageTwo) {
            // This case ends here and leaves its scene loaded; the next pass of the loop, or
            // TearDown, unloads it.
            EXPECT_EQ(guide->levelUpStep(), Step::Done);
            EXPECT_FALSE(s.Find("FirstStepHint"));
            continue;
        }
        ASSERT_EQ(guide->levelUpStep(), Step::LevelSlime);
        ASSERT_TRUE(s.Find("FirstStepHint"));
        // The arrow stands over the slime (which is not held still: the first hints' slimes are).
        GameObject* slime = firstFieldSlime(s);
        ASSERT_NE(slime, nullptr);
        // The arrow's position is measured from the middle of a screen 1280 wide, so 640 is added
        // to compare it with a screen x: an arrow at -200 stands at 440. The margin of 40 leaves
        // room for the slime's own movement.
        const float slimeX = Camera::main->WorldToScreen(slime->position().xy()).x;
        EXPECT_NEAR(below(s.Find("FirstStepHint"), "Arrow")->localPosition().x + 640, slimeX, 40) << "the arrow points at a slime";
        EXPECT_EQ(s.Find("FirstStepHint")->GetComponentInChildren<Text>()->text, FirstSteps::Words(Step::LevelSlime));
        const auto tap = [&](GameObject* o) {
            ASSERT_NE(o, nullptr);
            bool ok = false;
            for (int i = 0; i < 120 && !(ok = play::TapObject(s, *o)); ++i) frames(1);
            ASSERT_TRUE(ok) << o->name;
            frames(40);
        };
        if (c.way == Way::Follow) {
            // A reference to the slime's live record, with the old level copied beside it, so the
            // check after the purchase sees the change: a level of 1 must have become 2.
            Slime& record = *slime->GetComponent<SlimeState>()->slimeState;
            const int level = record.Level;
            tap(slime);
            EXPECT_EQ(guide->levelUpStep(), Step::TapStatus);
            tap(s.Find("ButtonSlimeStatus"));
            EXPECT_EQ(guide->levelUpStep(), Step::TapLevelUp);
            EXPECT_TRUE(s.Find("FirstStepHint")) << "the hint shows over the status panel";
            tap(below(s.Find("SlimeStatusUI"), "ButtonLevelUp"));
            EXPECT_EQ(record.Level, level + 1);
        } else {
            tap(s.Find("SkipTips"));
        }
        EXPECT_EQ(guide->levelUpStep(), Step::Done);
        EXPECT_FALSE(s.Find("FirstStepHint"));
        EXPECT_TRUE(Prefs::GetBool(FirstSteps::kLevelUpDoneKey, false));
        // The next session, still at stage 2 with the coins, has no such hints.
        guide = session();
        EXPECT_EQ(guide->levelUpStep(), Step::Done);
        EXPECT_FALSE(SceneManager::current()->Find("FirstStepHint"));
    }
}

TEST_F(Game, HintsKeepOffEveryPanelTheyDoNotPointInto) {
    Scene& s = load();
    frames(90);
    auto* guide = find<FirstSteps>(s, "FirstSteps");
    ASSERT_TRUE(guide->Hint->activeSelf()) << "a new game shows its first hint";
    // One row for each panel: the camera view it is opened from and the names of the objects
    // involved. In the raid rows the close button doubles as the control that must stay uncovered.
    // That panel is listed twice because its button is tried from views 0 and 2.
    struct Case {
        int view;
        const char *open, *control, *close;  // what opens the panel, one of its buttons, its close control
    };
    const Case cases[] = {
        {3, "Creator", "ButtonCreate", "ButtonCloseCreator"},
        {0, "ButtonRaid", "ButtonCloseRaid", "ButtonCloseRaid"},
        {2, "ButtonRaid", "ButtonCloseRaid", "ButtonCloseRaid"},
        {4, "ButtonWorkbench", "CraftTabBows", "ButtonCloseCraft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        // The view is set directly instead of by swiping, and the wait gives the camera time to
        // arrive before the opening control is tapped. The view goes back to 0 after closing,
        // where the hint is expected to return.
        CameraController::CameraPosition = c.view;
        seconds(1.5);
        GameObject* open = s.Find(c.open);
        ASSERT_TRUE(open && play::TapObject(s, *open));
        seconds(1.0);
        GameObject* control = s.Find(c.control);
        ASSERT_NE(control, nullptr);
        // The hint object stays alive while it is hidden, so its active flag can be read through
        // guide->Hint.
        EXPECT_FALSE(guide->Hint->activeSelf()) << "the hint waits while the panel is open";
        EXPECT_TRUE(play::Reaches(s, *control)) << c.control << " is not covered";
        ASSERT_TRUE(play::TapObject(s, *s.Find(c.close)));
        CameraController::CameraPosition = 0;
        seconds(1.5);
        EXPECT_TRUE(guide->Hint->activeSelf()) << "and comes back once it is closed";
    }
}

// "Tap Battle!" points at the start button without covering the stage line above it ("Stage 3") or
// the raid button, on both views that have the button, at every moment of its bob.
TEST_F(Game, TheArrowToTheStartButtonKeepsClearOfWhatIsAboveIt) {
    Scene& s = load();
    frames(90);
    auto* guide = find<FirstSteps>(s, "FirstSteps");
    auto* copy = find<SlimeInventoryCopy>(s, "CasUICOPY");
    // Puts both slimes on the castle without taps. The inventory list and the slime's own
    // SlimePlaceIndex describe the same placement and have to agree: for k = 1 the second child
    // goes into entry 1 and gets index 1. With no slime left to place, the guide moves on to the
    // start button.
    for (int k = 0; k < 2; ++k) {
        GameObject* slime = s.Find("SlimeParent")->child(k);
        (*copy->SlimeList1)[size_t(k)] = slime;
        slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = k;
    }
    frames(10);
    ASSERT_EQ(guide->step(), FirstSteps::Step::TapBattle);
    auto rectOf = [](GameObject* o) { return o->GetComponent<UIImage>()->WorldRect(); };
    auto overlap = [](const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; };
    GameObject* start = s.Find("ButtonBattle");
    GameObject* level = below(start, "StageLevel");
    GameObject* caption = below(start, "StageCaption");
    GameObject* raid = s.Find("ButtonRaid");
    for (int view : {0, 2}) {
        SCOPED_TRACE(view);
        CameraController::CameraPosition = view;
        seconds(1.5);
        // The arrow moves, so its distances are checked on every one of 90 frames, 1.5 s, rather
        // than once; a single sample could miss the moment it comes closest to the texts.
        for (int f = 0; f < 90; ++f) {  // more than one bob
            frames(1);
            ASSERT_TRUE(guide->Arrow->activeInHierarchy());
            const Rect arrow = rectOf(guide->Arrow.get()), button = rectOf(start), above = rectOf(raid);
            // The stage line: its caption ends where its digits begin. The digits of a stage in
            // the hundreds are kept clear too.
            auto words = [](GameObject* o, size_t letters, bool fromRight) {
                // Estimates where the letters are instead of using the whole text box: 0.6 of the
                // font size for each letter, times the object's scale. Three letters at size 40
                // and scale 1 take 72 units. For text that ends at the right edge, the strip is
                // measured back from that edge.
                const Text* t = o->GetComponent<Text>();
                const Rect box = t->WorldRect();
                const float w = 0.6f * float(t->fontSize) * float(letters) * std::abs(o->lossyScale().x);
                return Rect{fromRight ? box.x + box.w - w : box.x, box.y, w, box.h};
            };
            EXPECT_FALSE(overlap(arrow, above)) << "over the raid button at frame " << f;
            EXPECT_FALSE(overlap(arrow, words(level, 3, false))) << "over the stage level at frame " << f;
            EXPECT_FALSE(overlap(arrow, words(caption, caption->GetComponent<Text>()->text.size(), true))) << "over the stage caption at frame " << f;
            // World y grows upward, so the tip of the downward arrow is the middle of its lower
            // edge, and the button's top is y plus height. The margin below is scaled with the
            // button and leaves room for the bob.
            const float tipX = arrow.x + arrow.w / 2, tipY = arrow.y, top = button.y + button.h;
            EXPECT_TRUE(tipX > button.x && tipX < button.x + button.w) << "above the button";
            EXPECT_NEAR(tipY, top, 10 * std::abs(start->lossyScale().y)) << "its tip at the button's top edge";
        }
    }
}

// A charged slime on the castle, the battle running, the control held with a full ring and
// dragged down-left by `pull` pixels.
struct Aimed {
    Scene& s;
    Vec2 at;
    // Walks through the whole way to a held shot: choose a slime, place it, start the battle, wait
    // for the charge, press and drag. It needs a loaded scene with a slime still in the field. The
    // control is still held on return, so the caller has to release it, at `at` plus the same pull
    // if the shot is to fly as aimed. Tap results go unchecked here, since gtest's ASSERT macros
    // can't be used in a constructor; a step that fails shows up in the caller's checks.
    explicit Aimed(Scene& scene, Vec2 pull) : s(scene) {
        GameObject* slime = firstFieldSlime(s);
        // A magic shot flies exactly as aimed (arrows scatter a little).
        slime->GetComponent<SlimeState>()->slimeState->Weapon->typeOfAttack = "Magical";
        play::TapObject(s, *slime);
        Game::frames(30);
        play::TapObject(s, *s.Find("ButtonSlimePlace"));
        Game::frames(30);
        play::TapObject(s, *below(s.Find("SlimeCascleUI"), "Place2"));
        Game::frames(30);
        play::TapObject(s, *s.Find("ButtonBattle"));
        Game::seconds(2);
        auto* st = slime->GetComponent<SlimeState>();
        // Waits at most 600 frames, ten seconds, for the slime to be ready, and goes on either
        // way, so a slime that never charges can't hang the test.
        for (int i = 0; i < 600 && !st->slimeState->AttackReady; ++i) Game::frames(1);
        at = play::ScreenPointOf(*s.Find("ButtonLunch"));
        play::Press(s, at);
        Game::seconds(2.2);
        // The drag is made in two moves, as a finger would make it: a pull of {-50, -30} passes
        // through {-20, -12} first. The frames between and after let the game take in each
        // position.
        play::MoveTo(s, at + pull * 0.4f);
        Game::frames(1);
        play::MoveTo(s, at + pull);
        Game::frames(2);
    }
};

TEST_F(Game, TheArcLandsWhereTheShotLands) {
    Scene& s = load();
    frames(60);
    Aimed aim(s, {-50, -30});
    auto* arc = find<AimArc>(s, "AimArcDots");
    ASSERT_NE(arc, nullptr);
    ASSERT_TRUE(arc->showing()) << "the arc shows while the control is dragged";
    // Has to be read before the release, because the arc goes away with it.
    Vec2 predicted = arc->Landing();
    auto* lunch = find<LunchingAttack>(s, "ButtonLunch");
    play::Release(s, aim.at + Vec2{-50, -30});
    frames(1);
    ASSERT_TRUE(lunch->Instant) << "the charged slime fired";
    GameObject* shot = lunch->Instant.get();
    // Follow the shot's flight until it comes down to the ground.
    Vec2 last = shot->position().xy(), landed{};
    bool down = false;
    for (int i = 0; i < 400 && !down; ++i) {
        frames(1);
        Vec2 p = shot->position().xy();
        // A crossing counts only if the shot was above the ground on the frame before and is at or
        // below it now, so a shot that starts low doesn't count as landed at once.
        if (p.y <= arc->GroundY && last.y > arc->GroundY) {
            // The shot passes the ground between two frames, so the landing point is interpolated
            // along that last step. With the ground at -3, a step from (4.0, -2.9) to (4.2, -3.1)
            // gives k = 0.5 and a landing at x = 4.1.
            float k = (last.y - arc->GroundY) / (last.y - p.y);
            landed = last + (p - last) * k;
            down = true;
        }
        last = p;
    }
    ASSERT_TRUE(down) << "the shot came down";
    EXPECT_NEAR(landed.x, predicted.x, 0.35f) << "predicted " << predicted.x << ", landed " << landed.x;
    EXPECT_FALSE(arc->showing()) << "the arc goes with the release";
}

// Binary, so that saves compare byte for byte. A file that can't be opened gives an empty string;
// the tests therefore also check that the first save is not empty, as two missing saves would
// compare equal.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Outcome {
    std::vector<std::string> lines;
    std::int64_t money = 0;
    int stage = 0;
    std::string save;
};

// The autoplayer plays `battles` battles from a new game; `pauseAt` > 0 pauses the game for
// `pauseFrames` host frames at that frame.
Outcome autoplay(const fs::path& data, int battles, long pauseAt = -1, long pauseFrames = 0) {
    // Clearing the directory and setting path and seed before the load gives every run the same
    // start, so a difference between two outcomes comes from the arguments alone.
    fs::remove_all(data);
    GamePaths::dataDir = data;
    Random::SetBaseSeed(5);
    Outcome out;
    Autoplayer::Install(battles, [&](const std::string& line) { out.lines.push_back(line); });
    SceneManager::LoadNow(kGameScene);
    HeadlessHost host;
    long pausedFor = 0;
    // Called after each host frame; returning true ends the run. The frame that starts the pause
    // counts as its first: with 700 and 600 the flag is set after frame 700 and cleared after
    // frame 1299. The default of -1 leaves the run without a pause.
    host.afterFrame = [&](Scene&, long n) {
        if (n == pauseAt) Application::paused = true;
        if (Application::paused && ++pausedFor >= pauseFrames) Application::paused = false;
        return Autoplayer::finished;
    };
    // An upper bound of three minutes of frames for each battle, 10800 for one, in case the
    // autoplayer doesn't finish.
    host.Run(60L * 60 * 3 * battles);
    // Money and stage are taken while the game is still loaded. The save file is read last, after
    // quitting and unloading, so it holds whatever those steps write.
    out.money = PlayerInfor::Money;
    out.stage = PlayerInfor::Stage;
    SceneManager::current()->ApplicationQuit();
    SceneManager::Unload();
    SceneManager::onBuilt = nullptr;
    out.save = readFile(data / "save.dat");
    return out;
}

TEST_F(Game, APausedRunEndsExactlyLikeOneWithoutThePause) {
    Outcome plain = autoplay(dir / "plain", 1);
    // Ten seconds of pause, in the middle of the battle.
    Outcome paused = autoplay(dir / "paused", 1, 700, 600);
    // One line is reported for each battle played. Checking the count first keeps two runs that
    // reported nothing from passing as equal.
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(paused.lines, plain.lines);
    EXPECT_EQ(paused.stage, plain.stage);
    EXPECT_EQ(paused.money, plain.money);
    EXPECT_FALSE(plain.save.empty());
    EXPECT_EQ(paused.save, plain.save) << "the same save, byte for byte";
}

TEST_F(Game, ThePauseButtonStopsTheClockAndResumeContinues) {
    Scene& s = load();
    frames(60);
    Aimed aim(s, {-40, -40});
    play::Release(s, aim.at + Vec2{-40, -40});
    frames(1);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    GameObject* pause = s.Find("ButtonPause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(play::TapObject(s, *pause));
    frames(1);
    ASSERT_TRUE(Application::paused);
    // Battle clock, game time and physics step count are all compared exactly, because a pause
    // must stop them entirely and not just slow them. The host still runs 120 frames meanwhile,
    // and taps must keep working, or the game could not be resumed.
    float clock = StageCurrent::NowTime;
    double time = Time::time;
    std::uint64_t steps = Time::physicsStepCount;
    frames(120);
    EXPECT_EQ(StageCurrent::NowTime, clock);
    EXPECT_EQ(Time::time, time);
    EXPECT_EQ(Time::physicsStepCount, steps);
    GameObject* resume = s.Find("ButtonResume");
    ASSERT_NE(resume, nullptr) << "the pause menu shows";
    EXPECT_FALSE(play::Reaches(s, *s.Find("ButtonGiveUp"))) << "the dim takes every other tap";
    ASSERT_TRUE(play::TapObject(s, *resume));
    frames(10);
    EXPECT_FALSE(Application::paused);
    EXPECT_GT(StageCurrent::NowTime, clock);
    EXPECT_FALSE(s.Find("ButtonResume"));
}

TEST_F(Game, TheResultsCardTellsWhatTheBattleDid) {
    std::vector<std::string> lines;
    GamePaths::dataDir = dir / "won";
    Autoplayer::Install(1, [&](const std::string& line) { lines.push_back(line); });
    SceneManager::LoadNow(kGameScene);
    Scene& s = *SceneManager::current();
    auto* report = find<BattleReport>(s, "BattleReport");
    ASSERT_NE(report, nullptr);
    HeadlessHost host;
    std::int64_t moneyAtStart = -1, moneyAtCard = -1;
    float hpAtEnd = -1;
    bool was = false;
    // Stop as soon as the card shows, before the autoplayer puts it away.
    host.afterFrame = [&](Scene& sc, long) {
        // Samples the battle from outside to check the card's figures. Starting money is taken on
        // the first frame that fights, found by comparing with the frame before, so `was` has to
        // be updated after that test. Castle HP is overwritten on each fighting frame and so ends
        // as the value from the last one.
        if (StageCurrent::IsItFighting && !was) moneyAtStart = PlayerInfor::Money;
        if (StageCurrent::IsItFighting) hpAtEnd = sc.Find("GateWayMain")->GetComponent<GateWayHP>()->GateWayHPNow;
        was = StageCurrent::IsItFighting;
        if (report->cardShown()) moneyAtCard = PlayerInfor::Money;
        return report->cardShown();
    };
    host.Run(60L * 60 * 3);
    ASSERT_TRUE(report->cardShown());
    ASSERT_EQ(lines.size(), 1u) << "the card comes after the stage flow has closed the battle";
    const auto& r = report->last();
    EXPECT_TRUE(r.victory) << lines[0];
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.enemiesDefeated, 10) << "stage 1 sends ten";
    // The coins are what the battle added: 500 at the start and 620 when the card shows must read
    // as 120.
    EXPECT_EQ(r.coins, moneyAtCard - moneyAtStart);
    EXPECT_GT(r.coins, 0);
    EXPECT_FLOAT_EQ(r.castleHp, hpAtEnd);
    EXPECT_GT(r.seconds, 23.0f);
    EXPECT_TRUE(r.tips.empty());
    EXPECT_EQ(find<Text>(s, "ResultsTitle")->text, "Victory!");
    // The loop above stopped on the card and not on this flag, so the autoplayer is marked
    // finished by hand.
    Autoplayer::finished = true;
}

TEST_F(Game, GivingUpShowsADefeatCardWithATip) {
    Scene& s = load();
    frames(60);
    ASSERT_TRUE(play::TapObject(s, *firstFieldSlime(s)));
    frames(30);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonSlimePlace")));
    frames(30);
    ASSERT_TRUE(play::TapObject(s, *below(s.Find("SlimeCascleUI"), "Place0")));
    frames(30);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonBattle")));
    seconds(3);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonGiveUp")));
    frames(1);
    // Giving up takes two taps on the same button; one frame between them is enough for the second
    // to count as the answer.
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonGiveUp"))) << "the first tap only asks";
    seconds(3.5);
    auto* report = find<BattleReport>(s, "BattleReport");
    ASSERT_TRUE(report->cardShown());
    EXPECT_FALSE(report->last().victory);
    EXPECT_TRUE(report->last().gaveUp);
    // tips.at(0) throws if the list is empty, so a missing tip fails the test instead of reading
    // past the end. The battle ran with a slime placed but no shot released, which is what this
    // tip is for.
    EXPECT_EQ(report->last().tips.at(0), BattleReport::kTipFire) << "nothing was fired";
    EXPECT_EQ(PlayerInfor::Stage, 1) << "the card changes nothing of the stage flow";
    EXPECT_TRUE(ButtonStartBattle::Clickable);
    // One tap puts it away.
    ASSERT_TRUE(play::TapObject(s, *s.Find("ResultsCard")));
    frames(2);
    EXPECT_FALSE(report->cardShown());
}

// Knights at the castle's foot: a full ring's flat arc flies over them, and the card says how
// to drop the shots onto them.
TEST_F(Game, ShotsThatFlyOverEnemiesAtTheCastlesFootGetTheirOwnTip) {
    Scene& s = load();
    frames(60);
    Aimed aim(s, {-40, -40});  // a full ring at 45 degrees: far across the field
    GameObject* castle = s.Find("GateWayMain");
    // The enemy is copied from the one the first gate would send, so the knight has the real parts
    // and behaviour. It goes under EnemyParent and is made active by hand, because it doesn't come
    // through the gate's own spawning.
    GameObject* tpl = s.Find("StageCurrent")->GetComponent<StageCurrent>()->GateOfSlimes[0]->GetComponent<GateOfEnemy>()->Enemy.get();
    const Vec3 foot{castle->position().x + 2.5f, -3.2f, 0};
    GameObject* knight = s.Instantiate(*tpl, foot, 0, s.Find("EnemyParent"));
    knight->SetPosition(foot);
    knight->SetActive(true);
    frames(2);
    auto* arc = find<AimArc>(s, "AimArcDots");
    // Guards the setup: the tip is about shots that pass over a near enemy, so the aim has to land
    // more than 3 units beyond the knight for the rest of the test to mean anything.
    ASSERT_GT(arc->Landing().x, foot.x + 3) << "the arc lands far past the knight";
    play::Release(s, aim.at + Vec2{-40, -40});
    frames(2);
    // Emptying the castle's HP ends the battle as a defeat right after the shot, so the knight is
    // still standing at the foot when the card chooses its tip.
    castle->GetComponent<GateWayHP>()->GateWayHPNow = 0;
    seconds(2);
    auto* report = find<BattleReport>(s, "BattleReport");
    ASSERT_TRUE(report->cardShown());
    EXPECT_EQ(report->last().tips.at(0), BattleReport::kTipOver);
}

}  // namespace

namespace {

// The window host's step of one shown frame, run without drawing: at 3x a battle is shown in
// fewer frames but plays out exactly as at 1x.
struct SpeedRun {
    std::vector<std::string> lines;
    std::int64_t money = 0;
    long shown = 0;
    std::string save;
};

// Plays one battle from a new game at the given speed and counts the shown frames. It steps the
// game itself instead of using HeadlessHost, because what is tested is how much of the battle goes
// into one shown frame. Seed and data directory are reset for each run, so speed is the one thing
// that differs.
SpeedRun playShownAt(int speed, const fs::path& data) {
    fs::remove_all(data);
    GamePaths::dataDir = data;
    Random::SetBaseSeed(9);
    BattleSpeedControl::Chosen = speed;
    SpeedRun out;
    Autoplayer::Install(1, [&](const std::string& line) { out.lines.push_back(line); });
    SceneManager::LoadNow(kGameScene);
    // Stops after three minutes of shown frames at the latest. No host runs here, so a scene
    // change that was asked for during a step has to be applied by this loop.
    while (!Autoplayer::finished && out.shown < 60L * 60 * 3) {
        StepShownFrame(*SceneManager::current(), 1.0f / 60, nullptr, out.shown++);
        SceneManager::ApplyPendingLoad();
    }
    out.money = PlayerInfor::Money;
    SceneManager::current()->ApplicationQuit();
    SceneManager::Unload();
    SceneManager::onBuilt = nullptr;
    // The speed is static and would carry over into whatever runs next.
    BattleSpeedControl::Chosen = 1;
    out.save = readFile(data / "save.dat");
    return out;
}

TEST_F(Game, ThreeTimesFasterPlaysTheSameBattleInFewerShownFrames) {
    SpeedRun normal = playShownAt(1, dir / "x1");
    SpeedRun fast = playShownAt(3, dir / "x3");
    ASSERT_EQ(normal.lines.size(), 1u);
    EXPECT_EQ(fast.lines, normal.lines);
    EXPECT_EQ(fast.money, normal.money);
    EXPECT_FALSE(normal.save.empty());
    EXPECT_EQ(fast.save, normal.save) << "the same save, byte for byte";
    // The battle (most of the run) is shown in a third as many frames.
    EXPECT_LT(fast.shown, normal.shown * 3 / 4) << normal.shown << " vs " << fast.shown;
}

}  // namespace

namespace {

// A slime on the castle and the battle begun, by taps.
void beginBattle(Scene& s) {
    // Needs a freshly loaded, settled scene with a slime in the field, and leaves the battle two
    // seconds in. An ASSERT that fails here returns from this helper only, so the calling test
    // goes on.
    auto frames = [](int n) { HeadlessHost().Run(n); };
    ASSERT_TRUE(play::TapObject(s, *firstFieldSlime(s)));
    frames(30);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonSlimePlace")));
    frames(30);
    ASSERT_TRUE(play::TapObject(s, *below(s.Find("SlimeCascleUI"), "Place0")));
    frames(30);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonCancel")));
    frames(60);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonBattle")));
    frames(120);
    ASSERT_TRUE(StageCurrent::IsItFighting);
}

}  // namespace

TEST_F(Game, GiveUpAsksOnceInEachBattleBeforeItGivesUp) {
    Scene& s = load();
    frames(60);
    beginBattle(s);
    GameObject* button = s.Find("ButtonGiveUp");
    // Kept across both battles: the button and its label stay the same objects, so the same
    // pointer shows whether the text was reset.
    auto* label = button->FindChild("Text")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Give Up");
    ASSERT_TRUE(play::TapObject(s, *button));
    frames(60);
    EXPECT_TRUE(StageCurrent::IsItFighting) << "the first tap only asks";
    EXPECT_EQ(label->text, "Tap again");
    // Instant is the copy of the message now on screen, while the object named Message is the one
    // that sends it.
    GameObject* message = below(s.Find("Canvas"), "Message")->GetComponent<SendingMessage>()->Instant.get();
    ASSERT_TRUE(message && message->activeInHierarchy());
    EXPECT_EQ(message->GetComponentInChildren<Text>()->text, "Tap Give Up again to end this battle as a defeat.");
    ASSERT_TRUE(play::TapObject(s, *button));
    frames(3);
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_TRUE(find<BattleReport>(s, "BattleReport")->last().gaveUp);

    // The next battle asks again.
    seconds(4);
    // The card covers the start button, so it has to be put away before the next battle can be
    // started.
    if (GameObject* card = s.Find("ResultsCard")) play::TapObject(s, *card);
    frames(2);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonBattle")));
    frames(120);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    EXPECT_EQ(label->text, "Give Up");
    ASSERT_TRUE(play::TapObject(s, *button));
    frames(3);
    EXPECT_TRUE(StageCurrent::IsItFighting);
}

TEST_F(Game, TheResultsCardTakesEveryTapWhileItShowsLeftAndRightHanded) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left-handed" : "right-handed");
        // Set before the load, so the scene starts with the controls on the chosen side.
        Prefs::SetBool(pref::LeftHanded, left);
        std::filesystem::remove_all(dir / "data");
        Scene& s = load();
        frames(60);
        beginBattle(s);
        // Where the player presses to fire: the launch control, wherever the hand puts it.
        const Vec2 launch = play::ScreenPointOf(*s.Find("ButtonLunch"));
        GameObject* giveUp = s.Find("ButtonGiveUp");
        ASSERT_TRUE(play::TapObject(s, *giveUp));
        frames(1);
        ASSERT_TRUE(play::TapObject(s, *giveUp));
        auto* report = find<BattleReport>(s, "BattleReport");
        for (int i = 0; i < 300 && !report->cardShown(); ++i) frames(1);
        ASSERT_TRUE(report->cardShown());
        ASSERT_TRUE(ButtonStartBattle::Clickable) << "the start button is live beneath the card";
        // Taps all over the screen: each reaches the card, none what lies under it.
        for (float x = 20; x < 1280; x += 70)
            for (float y = 20; y < 720; y += 70) {
                // The grid starts at 20 and steps by 70, giving 18 columns and 10 rows, 180 points
                // in all. A hit on any child of the card counts, so the loop below climbs the
                // parents; a point that hits nothing leaves onCard false and fails.
                GameObject* hit = s.RaycastScreen({x, y}).object;
                bool onCard = false;
                for (GameObject* p = hit; p; p = p->parent()) onCard |= p == s.Find("ResultsCard");
                EXPECT_TRUE(onCard) << "a tap at " << x << ", " << y << " reaches " << (hit ? hit->name : "the world");
            }
        play::Tap(s, launch);
        seconds(2);
        EXPECT_FALSE(StageCurrent::IsItFighting) << "the press where the launch control was starts no battle";
        EXPECT_FALSE(report->cardShown()) << "it put the card away";
        ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonBattle")));
        frames(120);
        EXPECT_TRUE(StageCurrent::IsItFighting) << "then the start button is in reach";
        // Unloaded before the next pass deletes the save directory, so the second hand starts from
        // a new game too.
        SceneManager::Unload();
    }
}

TEST_F(Game, AHintWaitsWhileAMessageShowsAndTheMessageStaysToBeRead) {
    Prefs::UseFile(dir / "config" / "settings.json");
    Scene& s = load();
    frames(90);
    ASSERT_TRUE(s.Find("FirstStepHint")) << "a new game's first hint";
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonBattle")));  // nobody on the castle yet
    frames(30);
    auto* message = below(s.Find("Canvas"), "Message")->GetComponent<SendingMessage>();
    ASSERT_TRUE(message->Instant);
    EXPECT_EQ(message->Instant->GetComponentInChildren<Text>()->text, "You need to place at least one slime.");
    EXPECT_FALSE(s.Find("FirstStepHint")) << "the hint does not cover the refusal";
    // 30 frames have already run since the tap and this adds 114, so the message is checked at 144
    // frames, 2.4 s. Two seconds later, at 4.4 s, it must be gone.
    seconds(1.9);  // 2.4 s after the tap
    EXPECT_TRUE(message->Instant && message->Instant->GetComponent<SendingMessage>()->SwitchMessage) << "still there 2.4 s after it was asked";
    seconds(2);
    EXPECT_FALSE(message->Instant);
    EXPECT_TRUE(s.Find("FirstStepHint")) << "back once the message has gone";
}

TEST_F(Game, ASlimeStandsStillWhileAHintPointsAtItOrAFingerIsPressedNearIt) {
    Prefs::UseFile(dir / "config" / "settings.json");
    Scene& s = load();
    frames(90);
    auto* guide = find<FirstSteps>(s, "FirstSteps");
    ASSERT_EQ(guide->step(), FirstSteps::Step::TapSlime);
    ASSERT_TRUE(s.Find("FirstStepHint"));
    GameObject* parent = s.Find("SlimeParent");
    auto xs = [&] {
        std::vector<float> out;
        for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->child(i)->position().x);
        return out;
    };
    // The hint points at one slime: over some seconds that one stays put, the others hop.
    GameObject* asked = SlimeWander::AskedFor.get();
    ASSERT_TRUE(asked);
    const float askedAt = asked->position().x;
    // Keeps the farthest distance each slime has been from its start, not just where it ends: one
    // that hops 0.5 away and back would otherwise seem never to have moved. Entries match the
    // children by index, so the children must keep their order during the loop.
    std::vector<float> start = xs(), moved(start.size(), 0);
    for (int k = 0; k < 8 * 60; ++k) {
        frames(1);
        std::vector<float> now = xs();
        for (size_t i = 0; i < now.size(); ++i) moved[i] = std::max(moved[i], std::abs(now[i] - start[i]));
    }
    EXPECT_NEAR(asked->position().x, askedAt, 0.05f) << "the slime the hint means";
    float others = 0;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) != asked) others = std::max(others, moved[size_t(i)]);
    EXPECT_GT(others, 0.3f) << "the other slimes still hop about";

    // Without hints, a finger held down near a slime keeps it there.
    guide->SkipAll();
    frames(1);
    EXPECT_FALSE(SlimeWander::AskedFor);
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* slime = parent->child(i);
        if (slime == asked) continue;
        // An offset of 30 and 40 puts the finger 50 pixels from the slime: near it, but not on its
        // position. The press is held for eight seconds, as long as the other slimes were given to
        // hop about, and is released before the next slime is tried.
        const Vec2 near = play::ScreenPointOf(*slime) + Vec2{30, 40};
        const float x = slime->position().x;
        play::Press(s, near, 3);
        seconds(8);
        EXPECT_NEAR(slime->position().x, x, 0.05f) << "held near it";
        play::Release(s, near, 3);
        frames(1);
    }
}

TEST_F(Game, TheSettingsShowTheSpeedTheBattleWasLastSetTo) {
    Scene& s = load();
    frames(60);
    beginBattle(s);
    // One tap takes the speed from 1 to 2. The settings are then opened from the pause menu during
    // the same battle, so the panel has to show the speed as it was just changed.
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonSpeed")));
    frames(2);
    EXPECT_EQ(BattleSpeedControl::Chosen, 2);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonPause")));
    frames(2);
    ASSERT_TRUE(play::TapObject(s, *s.Find("ButtonPauseSettings")));
    frames(10);
    auto* settings = find<SettingsPanel>(s, "Settings");
    ASSERT_TRUE(settings && settings->SpeedValue);
    EXPECT_EQ(settings->SpeedValue->text, "2\xC3\x97") << "the speed the battle runs at, and the next one starts at";
}
