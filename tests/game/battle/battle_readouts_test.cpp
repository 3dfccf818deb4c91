// What the battle view shows a player: the castle's HP in whole points, and the battle's own
// controls (pause, speed) only while a battle runs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "aids/BattleSpeed.h"
#include "battle/ButtonStartBattle.h"
#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "platform/util/Format.h"
#include "presentation/CameraControl.h"
#include "autoplay/PlayerInput.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct Readouts : gametest::GameScene {
    bool reachable(const char* name) {
        GameObject* o = below(find("Canvas"), name);
        return o && o->activeInHierarchy() && play::Reaches(*scene, *o);
    }
};

TEST_F(Readouts, TheCastleHpReadsInWholePoints) {
    startBattle();
    auto* castle = find("GateWayMain")->GetComponent<GateWayHP>();
    ASSERT_TRUE(castle->Text);
    struct Case { float now, max; const char* shown; };
    const Case cases[] = {
        {157.1997f, 400, "158/400"},  // what is left rounds up
        {0.2f, 400, "1/400"},         // still standing: never 0
        {400, 400, "400/400"},
        {399.99997f, 400, "400/400"},  // float noise is not a lost point
        {1234.5f, 2469.0001f, "1235/2469"},
        {0, 400, "0/400"},  // last: the castle falls
    };
    for (const Case& c : cases) {
        castle->GateWayHPNow = c.now;
        castle->GateWayHpMax = c.max;
        castle->GateWayHPOri = c.max / float(castle->GateWayHPLevel);
        scene->Frame(0);  // a refresh without regeneration
        EXPECT_EQ(castle->Text->GetComponent<Text>()->text, c.shown) << c.now << " of " << c.max;
    }
}

TEST_F(Readouts, PauseAndSpeedShowOnlyWhileABattleRuns) {
    place(0, 0);
    frames(2);
    // The battle view between battles: its read-outs, but no battle controls.
    CameraController::CameraPosition = 2;
    seconds(1.5);
    ASSERT_TRUE(reachable("ButtonBattle"));
    EXPECT_FALSE(reachable("ButtonPause"));
    EXPECT_FALSE(reachable("ButtonSpeed"));

    ASSERT_TRUE(tap(find("ButtonBattle")));
    seconds(1.6);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    EXPECT_TRUE(reachable("ButtonPause"));
    EXPECT_TRUE(reachable("ButtonSpeed"));

    ASSERT_TRUE(giveUp());
    seconds(2);
    ASSERT_FALSE(StageCurrent::IsItFighting);
    EXPECT_FALSE(reachable("ButtonPause"));
    EXPECT_FALSE(reachable("ButtonSpeed"));
}

// Many hits on the castle in the same moment each show their own number, readable: none is
// printed over another, and together they are the damage taken.
TEST_F(Readouts, DamageNumbersOfHitsTogetherDoNotCoverOneAnother) {
    startBattle();
    auto* castle = find("GateWayMain")->GetComponent<GateWayHP>();
    castle->GateWayHPOri = 1e7f;
    GameObject* used = castle->DamaageFontUsedParent.get();
    ASSERT_TRUE(used);
    // What a player reads of a number: its digits (thin ones, so this never asks too much).
    auto ink = [](const GameObject* o) {
        const Text* t = o->GetComponent<Text>();
        const float u = std::abs(o->lossyScale().y);
        const float w = 0.5f * float(t->fontSize) * float(t->text.size()) * u, h = 0.8f * float(t->fontSize) * u;
        const Vec2 c = o->position().xy();
        return Rect{c.x - w / 2, c.y - h / 2, w, h};
    };
    struct Case {
        const char* what;
        int hits, framesBetween;
    } cases[] = {
        {"eight shots in one frame", 8, 0},
        {"a hit every tenth of a second", 9, 6},
        {"twenty in a quarter second", 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seconds(1.2);  // the numbers of the case before are gone
        std::multiset<std::string> dealt;
        for (int k = 0; k < c.hits; ++k) {
            const float attack = castle->GateWayRIS + 100 + float(k * 7);
            castle->DamagedByMonMagic(attack);
            dealt.insert(FormatDecimal(std::int64_t(100 + k * 7)));
            frames(c.framesBetween);
        }
        frames(1);
        std::vector<const GameObject*> shown;
        for (int i = 0; i < used->childCount(); ++i)
            if (used->child(i)->activeSelf()) shown.push_back(used->child(i));
        std::multiset<std::string> read;
        for (const GameObject* o : shown) read.insert(o->GetComponent<Text>()->text);
        EXPECT_EQ(read, dealt) << "each hit shows its own damage";
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Rect a = ink(shown[i]), b = ink(shown[j]);
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    << shown[i]->GetComponent<Text>()->text << " over " << shown[j]->GetComponent<Text>()->text;
            }
        const Vec2 castleAt = castle->gameObject().position().xy();
        for (const GameObject* o : shown) {
            const Vec2 at = o->position().xy();
            EXPECT_LT(std::abs(at.x - castleAt.x), 4.0f) << "beside the castle";
            EXPECT_TRUE(at.y > castleAt.y - 0.5f && at.y < castleAt.y + 7.0f) << "over the castle";
        }
    }
}

// Out of a battle the launch control makes way for the panels opened in the battle view, whose
// bottom edges reach down to it, and comes back when they close.
TEST_F(Readouts, TheLaunchControlKeepsClearOfThePanelsOpenedInTheBattleView) {
    place(0, 0);
    CameraController::CameraPosition = 2;
    seconds(1.5);
    auto rectOf = [](GameObject* o) { return o->GetComponent<UIImage>()->WorldRect(); };
    auto overlap = [](const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; };
    GameObject* ring = below(find("Canvas"), "LunchGaugeBack");
    ASSERT_TRUE(ring);
    const Rect home = rectOf(ring);
    struct Case {
        const char *button, *panel;
    } cases[] = {{"ButtonCastle", "SlimeCascleUI"}, {"ButtonInventory", "InventoryUI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_TRUE(tap(find(c.button)));
        seconds(1.5);
        GameObject* panel = find(c.panel);
        ASSERT_TRUE(panel && panel->activeInHierarchy());
        EXPECT_FALSE(overlap(rectOf(ring), rectOf(panel))) << "the launch control over the panel's edge";
        ASSERT_TRUE(tap(find(c.button)));
        seconds(1.5);
        EXPECT_NEAR(rectOf(ring).y, home.y, 0.05f) << "back in its place";
    }
}

}  // namespace

namespace {

// The line under the clock: how long more enemies come while they still do (they are out from
// the first second, so it never reads as a wait for them), then what is left to defeat.
TEST_F(Readouts, TheClockLineSaysHowLongEnemiesKeepComingThenHowManyAreLeft) {
    startBattle();
    const Text* clock = ui("ClockText")->GetComponent<Text>();
    seconds(8);
    EXPECT_GT(BattleClockText::EnemiesLeft(find("StageCurrent")->GetComponent<StageCurrent>()->EnemyParent.get()), 0) << "enemies are out";
    const int left = int(std::ceil(StageCurrent::TimeConst - StageCurrent::NowTime));
    EXPECT_EQ(clock->text, "More enemies for " + std::to_string(left) + " s");
    StageCurrent::NowTime = StageCurrent::TimeConst + 0.1f;
    frames(1);
    const int n = BattleClockText::EnemiesLeft(find("StageCurrent")->GetComponent<StageCurrent>()->EnemyParent.get());
    ASSERT_GT(n, 1);
    EXPECT_EQ(clock->text, "Defeat " + std::to_string(n) + " enemies left");
}

}  // namespace

namespace {

// The start button looks pressable only while a tap on it would start something: greyed under
// the start banner and through the battle, ready again once the battle is closed.
TEST_F(Readouts, TheStartButtonLooksReadyOnlyWhileItReacts) {
    place(0, 0);
    frames(2);
    auto* button = find("ButtonBattle")->GetComponent<Button>();
    EXPECT_TRUE(button->interactable);
    ASSERT_TRUE(tap(find("ButtonBattle")));
    frames(2);
    EXPECT_FALSE(StageCurrent::IsItFighting) << "the banner still shows";
    EXPECT_TRUE(find("ButtonBattle")->activeInHierarchy());
    EXPECT_FALSE(button->interactable) << "greyed under the start banner";
    seconds(1.6);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    ASSERT_TRUE(giveUp());
    for (int i = 0; i < 60 * 6 && !ButtonStartBattle::Clickable; ++i) frames(1);
    ASSERT_TRUE(ButtonStartBattle::Clickable);
    frames(1);
    EXPECT_TRUE(button->interactable) << "ready for the next battle";
}

}  // namespace
