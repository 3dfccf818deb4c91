// The "Auto" toggle in the real game scene: it wins a first battle with nothing else touched,
// and the player takes over at any moment, by the launch control or by the toggle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "aids/AutoBattle.h"
#include "battle/GateWayHP.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "aids/Prefs.h"
#include "records/Records.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

void frames(int n) {
    HeadlessHost host;
    host.Run(n);
}

struct AutoBattleTest : ::testing::Test {
    testdir::TempDir tmp{"gg-auto"};
    const fs::path dir = tmp.path;
    Scene* s = nullptr;
    GameObject* slime = nullptr;
    LunchingAttack* lunch = nullptr;

    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir / "data";
        Random::SetBaseSeed(5);
        Prefs::UseMemory();
        RegisterScenes();
        SceneManager::LoadNow(kGameScene);
        s = SceneManager::current();
        frames(90);
        lunch = s->Find("ButtonLunch")->GetComponent<LunchingAttack>();
    }
    void TearDown() override {
        if (SceneManager::current()) SceneManager::Unload();
        Random::SetBaseSeed(std::nullopt);
    }
    // Taps an object by name once it shows (the battle's controls show in the frame after it begins).
    void tap(const char* name) {
        GameObject* o = nullptr;
        for (int i = 0; i < 120 && !(o = s->Find(name)); ++i) frames(1);
        tap(o);
    }
    void tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        bool ok = false;
        for (int i = 0; i < 120 && !(ok = play::TapObject(*s, *o)); ++i) frames(1);  // panels still sliding
        ASSERT_TRUE(ok) << o->name << " can be tapped";
        frames(40);
    }
    // A new game's first slime on the castle and the battle begun, as a player does it.
    void startFirstBattle() {
        slime = s->Find("SlimeParent")->child(0);
        tap(slime);
        tap(s->Find("ButtonSlimePlace"));
        tap(GameObject::FindBelow(s->Find("SlimeCascleUI"), "Place0"));
        tap(s->Find("ButtonCancel"));
        frames(30);
        tap(s->Find("ButtonBattle"));
        for (int i = 0; i < 240 && !StageCurrent::IsItFighting; ++i) frames(1);
        ASSERT_TRUE(StageCurrent::IsItFighting);
    }
    bool charged() const { return slime->GetComponent<SlimeState>()->slimeState->AttackReady; }
};

TEST_F(AutoBattleTest, WinsTheFirstBattleOfANewGameWithNothingElseTouched) {
    startFirstBattle();
    tap("ButtonAuto");
    ASSERT_TRUE(AutoBattle::On);
    for (int i = 0; i < 120 * 60 && StageCurrent::IsItFighting; ++i) frames(1);
    EXPECT_FALSE(StageCurrent::IsItFighting) << "the battle ended within two minutes";
    frames(120);
    EXPECT_EQ(PlayerInfor::Stage, 2) << "won";
    EXPECT_GT(s->Find("GateWayMain")->GetComponent<GateWayHP>()->GateWayHPNow, 0);
    EXPECT_TRUE(AutoBattle::On) << "Auto stays on for the next battle";
    EXPECT_FALSE(s->Find("ButtonAuto")) << "the toggle shows only while a battle runs";

    // The next battle is Auto's from its start.
    if (GameObject* card = s->Find("ResultsCard")) tap(card);
    tap(s->Find("ButtonBattle"));
    bool pressed = false;
    for (int i = 0; i < 20 * 60 && !pressed; ++i) {
        frames(1);
        pressed = StageCurrent::IsItFighting && lunch->pointerDown;
    }
    EXPECT_TRUE(pressed) << "Auto holds the control in the next battle";
}

// Auto is holding the control when the player steps in; what the player then gets.
TEST_F(AutoBattleTest, ThePlayerTakesOverByTheControlOrTheToggle) {
    struct Case {
        const char* how;
        bool byControl;
    };
    for (Case c : {Case{"a press on the launch control", true}, Case{"a tap on the toggle", false}}) {
        SCOPED_TRACE(c.how);
        if (!StageCurrent::IsItFighting) startFirstBattle();
        tap("ButtonAuto");
        ASSERT_TRUE(AutoBattle::On);
        for (int i = 0; i < 20 * 60 && !(lunch->pointerDown && lunch->Gauge() > 0.05f); ++i) frames(1);
        ASSERT_TRUE(lunch->pointerDown) << "Auto holds the control, its ring filling";
        ASSERT_TRUE(charged());
        const float ring = lunch->Gauge();
        const Vec2 at = play::ScreenPointOf(*lunch->object());
        if (c.byControl) {
            play::Press(*s, at);
            frames(30);
            EXPECT_FALSE(AutoBattle::On);
            EXPECT_TRUE(lunch->pointerDown) << "the player holds it now";
            EXPECT_GT(lunch->Gauge(), ring) << "the ring goes on filling under the player's finger";
            EXPECT_TRUE(charged()) << "nothing fired for Auto";
            play::MoveTo(*s, at + Vec2{-20, -20});
            frames(1);
            play::MoveTo(*s, at + Vec2{-50, -50});
            frames(1);
            play::Release(*s, at + Vec2{-50, -50});
            frames(1);
            EXPECT_FALSE(charged()) << "the player's release fired";
        } else {
            tap("ButtonAuto");
            EXPECT_FALSE(AutoBattle::On);
            EXPECT_FALSE(lunch->pointerDown) << "the control is let go";
            EXPECT_EQ(lunch->Gauge(), 0.0f) << "the ring empties";
            EXPECT_TRUE(charged()) << "nothing fired";
        }
        // Auto stays out: the control is not pressed again without the player.
        for (int i = 0; i < 3 * 60; ++i) {
            frames(1);
            ASSERT_FALSE(lunch->pointerDown) << "frame " << i;
        }
        EXPECT_EQ(lunch->object()->parent(), lunch->bar->parent()) << "the control is back at home";
    }
}

}  // namespace
