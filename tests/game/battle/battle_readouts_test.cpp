// What the battle view shows a player: the castle's HP in whole points, and the battle's own
// controls (pause, speed) only while a battle runs.
#include <gtest/gtest.h>

#include "battle/GateWayHP.h"
#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "scenes/PlayerInput.h"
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

    ASSERT_TRUE(tap(find("ButtonGiveUp")));
    seconds(2);
    ASSERT_FALSE(StageCurrent::IsItFighting);
    EXPECT_FALSE(reachable("ButtonPause"));
    EXPECT_FALSE(reachable("ButtonSpeed"));
}

}  // namespace
