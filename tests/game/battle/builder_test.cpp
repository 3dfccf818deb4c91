/*
 * Builds the battle scene with the scene builders and checks that objects sit at the child
 * positions, and under the names, by which the battle code finds them. The fixture resets statics,
 * runs the builders in a fixed order and steps a few frames before a test body starts. One test
 * walks the finished hierarchy, from launch control and shot pools to enemy templates and the
 * damage number store. The other drags the launch control with simulated pointer input and reads
 * the angle and gauge back.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Damage.h"
#include "battle/DropsAndCoins.h"
#include "battle/Launching.h"
#include "battle/Projectiles.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "platform/util/Random.h"
#include "presentation/CameraControl.h"
#include "scenes/BattleBuilder.h"
#include "scenes/ItemsBuilder.h"
#include "autoplay/PlayerInput.h"
#include "scenes/PresentationBuilder.h"
#include "scenes/RosterBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/ShootingBuilder.h"
#include "scenes/Statics.h"

using namespace gg;

namespace {

struct ShootingScene : ::testing::Test {
    Scene scene;
    void SetUp() override {
        // Statics outlive a scene, so they are cleared and the seed is fixed before the first
        // builder runs; otherwise a test could depend on the one before it.
        StaticReset::ResetAll();
        Random::SetBaseSeed(3);
        GamePaths::assets = std::string(GG_SOURCE_DIR) + "/assets";
        PhysicsWorld::Install(scene);
        InstallInterfaceRaycaster(scene);
        BuildPresentation(scene);
        BuildItems(scene);
        BuildBattleField(scene);
        BuildRoster(scene);
        BuildShooting(scene);
        scene.Finish();
        for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60);
    }
};

TEST_F(ShootingScene, PoolsAndEnemyLayoutsAreWhereTheBehavioursLook) {
    GameObject* ctl = scene.Find("ButtonLunch");
    ASSERT_NE(ctl, nullptr);
    auto* lunch = ctl->GetComponent<LunchingAttack>();
    ASSERT_NE(lunch, nullptr);
    // Fatal on purpose: the lines below dereference the bar and the shot database.
    ASSERT_TRUE(lunch->ShotDatabase && lunch->SlimeCas && lunch->bar && lunch->UICanvas);
    EXPECT_EQ(lunch->bar->parent(), ctl->parent()) << "the gauge's parent is the control's home";
    EXPECT_GT(lunch->ShotDatabase->child(0)->childCount(), 0) << "arrows";
    ASSERT_NE(lunch->ShotDatabase->child(1), nullptr);
    EXPECT_EQ(lunch->ShotDatabase->child(1)->childCount(), 5) << "one magic pool per element";
    for (int e = 0; e < 5; ++e) {
        GameObject* pool = lunch->ShotDatabase->child(1)->child(e);
        ASSERT_GT(pool->childCount(), 0) << e;
        GameObject* shot = pool->child(0);
        EXPECT_FALSE(shot->activeSelf());
        ASSERT_NE(shot->GetComponent<ThrowingShot>(), nullptr);
        EXPECT_EQ(shot->GetComponent<ThrowingShot>()->ShotOriginalDB.get(), pool);
        for (int k = 0; k < shot->childCount(); ++k) {
            EXPECT_EQ(shot->child(k)->tag, kThrowingObjectTag);
            EXPECT_NE(shot->child(k)->GetComponent<ExpolosiveColision>(), nullptr);
        }
    }

    // Counts the templates that were checked. Without it, a loop that met no enemy template would
    // pass having verified nothing.
    int armed = 0;
    GameObject* templates = scene.templateRoot();
    for (int i = 0; i < templates->childCount(); ++i) {
        GameObject* t = templates->child(i);
        // rfind with position 0 can only match at the start, so this is a prefix test.
        if (t->name.rfind("Enemy_", 0) != 0) continue;
        SCOPED_TRACE(t->name);
        ASSERT_NE(t->child(1), nullptr);
        EXPECT_NE(t->child(1)->GetComponent<HitTheShot>(), nullptr) << "hit area at child 1";
        ASSERT_NE(t->child(1)->child(0), nullptr);
        EXPECT_NE(t->child(1)->child(0)->GetComponent<InstantDamage>(), nullptr) << "damage at child 1 -> 0";
        auto* loot = t->GetComponent<DestroyAndDrop>();
        ASSERT_NE(loot, nullptr);
        EXPECT_GT(loot->HowMayCoinDrops, 0);
        EXPECT_FALSE(loot->DropItems.empty());
        EXPECT_TRUE(loot->CoinSourceOB && loot->UsedCoinParents && loot->UsedDropParent);
        EXPECT_EQ(loot->CoinSourceOB->childCount(), 4) << "four coin kinds";
        ++armed;
    }
    EXPECT_GE(armed, 12);
    GameObject* store = scene.Find("DamageNumberStore");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->childCount(), DamageStore::Children);
    EXPECT_NE(scene.Find("CoinICon2"), nullptr);
}

TEST_F(ShootingScene, DraggingTheLaunchControlAimsTheOtherWay) {
    CameraController::CameraPosition = 2;
    for (int i = 0; i < 90; ++i) scene.Frame(1.0f / 60);  // camera and aim panel on the battle view
    GameObject* ctl = scene.Find("ButtonLunch");
    ASSERT_TRUE(play::Reaches(scene, *ctl));
    Vec2 at = play::ScreenPointOf(*ctl);
    play::Press(scene, at);
    scene.Frame(1.0f / 60);
    // Each move is measured from the press point, not from the previous one, so the drag ends at
    // (-120, -120). Equal steps on both axes keep the pull on the diagonal, which is where the
    // expected 45 degrees comes from.
    for (int k = 1; k <= 10; ++k) {
        play::MoveTo(scene, at + Vec2{-12.0f * float(k), -12.0f * float(k)});
        scene.Frame(1.0f / 60);
    }
    auto* lunch = ctl->GetComponent<LunchingAttack>();
    // Angle and gauge are read while the pointer is still down, because the gauge is back at 0 one
    // frame after the release.
    float angle = lunch->GetAngle();
    EXPECT_NEAR(angle, 45, 3) << "dragged down-left: aimed up-right";
    EXPECT_GT(lunch->Gauge(), 0.05f) << "charging while held";
    play::Release(scene, at + Vec2{-120, -120});
    scene.Frame(1.0f / 60);
    EXPECT_EQ(lunch->Gauge(), 0);
    // The bar's parent stands for home, since the first test shows that bar and control share a
    // parent when idle.
    EXPECT_EQ(ctl->parent(), lunch->bar->parent()) << "back home after the drag";
}

}  // namespace
