// The hint of a stalled battle, in the game scene as the game builds it: on stage 1 the Grunts do
// the castle no harm, so a player who hits nothing would wait for ever.
#include <gtest/gtest.h>

#include <string>

#include "aids/AutoBattle.h"
#include "aids/KeyControls.h"
#include "aids/StallHint.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "records/Records.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct Stall : gametest::GameScene {
    StallHint* hint() { return find("StallWatch")->GetComponent<StallHint>(); }
    GameObject* bar() { return hint()->Bar.get(); }
    bool shown() { return bar()->activeInHierarchy(); }
    std::string words(const char* line) { return below(bar(), line)->GetComponent<Text>()->text; }
    std::string clock() { return find("ClockText")->GetComponent<Text>()->text; }
    // One throw as a finger makes it: pressed on the launch control, pulled left and a little
    // down (away from the enemies at the wall), held until the ring is full.
    void throwAtTheWall() {
        const Vec2 at = play::ScreenPointOf(*find("ButtonLunch"));
        play::Press(*scene, at);
        frames(2);
        play::MoveTo(*scene, at + Vec2{-40, -6});
        frames(2);
        play::MoveTo(*scene, at + Vec2{-80, -13});
        seconds(2.0);
        play::Release(*scene, at + Vec2{-80, -13});
        frames(1);
    }
};

TEST_F(Stall, ABattleWhereNothingIsHitShowsHowToHitUntilAShotHits) {
    KeyControls::LastUsed = KeyControls::Device::Pointer;
    startBattle();
    // Whatever happens while enemies still arrive, time runs out on enemies left and unharmed.
    seconds(StageCurrent::TimeConst + 1);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    ASSERT_EQ(clock().rfind("Defeat ", 0), 0u) << clock();
    seconds(StallHint::kQuietSeconds + 0.5);
    ASSERT_TRUE(shown()) << "time is up, enemies are left and nothing was hit";
    EXPECT_EQ(words("Text"), StallHint::kAim);
    EXPECT_EQ(words("GiveUpText"), StallHint::kGiveUp);
    EXPECT_FALSE(below(find("AidsCanvas"), "FirstStepHint")->activeSelf()) << "the first-steps hint leaves the bar to it";

    throwAtTheWall();
    for (int i = 0; i < 120 && shown(); ++i) frames(1);
    EXPECT_FALSE(shown()) << "a hit put it away";
    for (int i = 0; i < 60 * 20 && StageCurrent::IsItFighting; ++i) {
        frames(1);
        if (shown()) throwAtTheWall();  // a stall that comes back is hinted again
    }
    EXPECT_FALSE(StageCurrent::IsItFighting) << "following the hint ended the battle";
    EXPECT_FALSE(shown()) << "the battle's end puts it away";
    seconds(2);
    EXPECT_EQ(PlayerInfor::Stage, 2) << "won";
}

// The words follow the hands in use, as the other hints' do.
TEST_F(Stall, TheHintNamesTheKeysOrTheControllerInUse) {
    using D = KeyControls::Device;
    EXPECT_EQ(StallHint::AimWords(D::Keys), StallHint::kAimKeys);
    EXPECT_EQ(StallHint::AimWords(D::Pad), StallHint::kAimPad);
    EXPECT_EQ(StallHint::GiveUpWords(D::Keys), StallHint::kGiveUpPress);
    EXPECT_EQ(StallHint::GiveUpWords(D::Pad), StallHint::kGiveUpPress);
    KeyControls::LastUsed = D::Keys;
    startBattle();
    seconds(StageCurrent::TimeConst + StallHint::kQuietSeconds + 1.5);
    ASSERT_TRUE(shown());
    EXPECT_EQ(words("Text"), StallHint::kAimKeys);
    KeyControls::LastUsed = D::Pointer;
}

// A battle in which shots keep hitting never shows it, to its end.
TEST_F(Stall, ABattleGoingNormallyNeverShowsIt) {
    startBattle();
    ASSERT_TRUE(tap(find("ButtonAuto")));
    ASSERT_TRUE(AutoBattle::On);
    bool ever = false;
    for (int i = 0; i < 60 * 90 && StageCurrent::IsItFighting; ++i) {
        frames(1);
        ever = ever || shown();
    }
    EXPECT_FALSE(StageCurrent::IsItFighting);
    EXPECT_FALSE(ever);
    seconds(2);
    EXPECT_EQ(PlayerInfor::Stage, 2) << "won";
}

}  // namespace
