/*
 * Follows a launched shot from the moment it leaves its pool until it comes back, and checks the
 * launch-speed formula on its own. The tests add pools, slimes, ground and enemies first, then
 * call scene.Finish(), then launch, and only then step simulated time with frames or seconds. A
 * waiting shot is inactive under its pool, while a flying one is active with no parent, so most
 * checks read those two facts. Shots, slimes and enemies without a ground stay airborne, which is
 * how a test picks between landing and timing out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/battle/ShotScene.h"

using namespace gg;
using namespace shottest;

namespace {

struct Flight : ::testing::Test, ShotScene {
    // Fires the slime on place 0 with a full gauge along `aim`.
    GameObject* fire(Vec2 aim) {
        // Aim and gauge are read through these fields rather than passed in, so both must be set
        // before Lunching runs.
        lunch->SubVec = aim;
        gauge->fillAmount = 1;
        lunch->Lunching(0);
        return lunch->Instant.get();
    }
};

TEST_F(Flight, ShotThatTouchesNothingReturnsToItsPoolAfterThreeSeconds) {
    GameObject* shot = addShot(arrowPool(), false);
    addSlime(0, "Physical", 0, {0, 40});
    scene.Finish();
    ASSERT_EQ(fire({1, 1}), shot);
    EXPECT_EQ(shot->parent(), nullptr);
    // The two waits bracket the limit: still flying at 2.9 s, back in the pool at 3.1 s.
    seconds(2.9);
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_GT(shot->position().x, 5) << "it flew";
    seconds(0.2);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(shot->parent(), arrowPool());
}

TEST_F(Flight, ArrowSticksAtItsLandingAngleUntilItsTimeIsUp) {
    GameObject* shot = addShot(arrowPool(), false);
    addGround(-3.2f);
    addSlime(0, "Physical", 0, {0, -1});
    scene.Finish();
    fire({1, 0.6f});
    GameObject* head = shot->child(0);
    auto* follower = head->GetComponent<ShotFollower>();
    // Stepping one frame at a time stops the loop close to the landing, so the pose read next is
    // the landing pose. The cap of 150 frames keeps a shot that never lands from hanging the test.
    for (int i = 0; i < 150 && !follower->IsHitGround; ++i) frames(1);
    ASSERT_TRUE(follower->IsHitGround) << "the arrow reached the ground";
    Vec3 landed = head->position();
    float angle = head->rotation();
    EXPECT_LT(angle, -5) << "it came down nose first";
    seconds(0.8);
    EXPECT_TRUE(shot->activeSelf()) << "stuck, still visible";
    EXPECT_NEAR(head->position().x, landed.x, 1e-3f);
    EXPECT_NEAR(head->position().y, landed.y, 1e-3f);
    // The angle is compared exactly because a stuck arrow must not be turned again at all.
    EXPECT_EQ(head->rotation(), angle);
    seconds(3);
    EXPECT_FALSE(shot->activeSelf());
}

TEST_F(Flight, MagicShotBurstsOnTheGroundIntoAnExplosionOrVanishesWithout) {
    for (bool withEffect : {true, false}) {
        SCOPED_TRACE(withEffect ? "explosion pool filled" : "explosion pool empty");
        // Each pass builds its own scene, so the pass without an explosion cannot pick up the one
        // added before. Everything below therefore goes through range, not the fixture.
        ShotScene range;
        GameObject* shot = range.addShot(range.magicPool(1), true);
        GameObject* fx = withEffect ? range.addExplosion(1) : nullptr;
        range.addGround(-3.2f);
        range.addSlime(0, "Magical", 1, {0, -2});
        range.scene.Finish();
        range.lunch->SubVec = {1, 0};
        range.gauge->fillAmount = 0;  // it just drops
        range.lunch->Lunching(0);
        for (int i = 0; i < 120 && shot->activeSelf(); ++i) range.frames(1);
        ASSERT_FALSE(shot->activeSelf()) << "gone at once on landing, well before 3 s";
        EXPECT_EQ(shot->parent(), range.magicPool(1));
        if (withEffect) {
            EXPECT_TRUE(fx->activeSelf());
            EXPECT_EQ(fx->parent(), range.playing);
            EXPECT_NEAR(fx->position().y, -3.2f, 0.3f);
            range.seconds(0.6);
            EXPECT_FALSE(fx->activeSelf()) << "its animation over, it went back";
            EXPECT_EQ(fx->parent(), range.explosions[1]);
        } else {
            EXPECT_EQ(range.playing->childCount(), 0);
        }
    }
}

TEST_F(Flight, OneShotDamagesEveryEnemyItPassesThrough) {
    GameObject* shot = addShot(arrowPool(), false, 0, 0);  // a head only, flying straight
    addSlime(0, "Physical", 0, {0, 0});
    EnemyState* a = addEnemy({4, 0});
    EnemyState* b = addEnemy({8, 0});
    scene.Finish();
    ASSERT_EQ(fire({1, 0}), shot);
    seconds(1.5);
    // An enemy starts at 1000 and one hit takes 10, so 990 also shows that crossing the enemy over
    // several steps counts as a single hit.
    EXPECT_EQ(a->enemystate->EnemyNowHP, 990);
    EXPECT_EQ(b->enemystate->EnemyNowHP, 990);
    EXPECT_TRUE(shot->activeSelf()) << "a hit does not end the shot";
}

TEST_F(Flight, EveryPieceOfAShotDealsItsOwnHit) {
    // The pieces have no bodies; each is still found by the hit area it passes.
    GameObject* shot = addShot(arrowPool(), false, 2, 0);
    addSlime(0, "Physical", 0, {0, 0});
    EnemyState* e = addEnemy({4, 0});
    scene.Finish();
    ASSERT_EQ(fire({1, 0}), shot);
    seconds(1.5);
    EXPECT_EQ(e->enemystate->EnemyNowHP, 1000 - 3 * 10) << "head and both trail pieces hit";
    EXPECT_GT(shot->child(2)->position().x, 6) << "the last trail piece went through too";
}

TEST_F(Flight, ReusedShotGetsAFullLifeAndStartsFromRest) {
    GameObject* shot = addShot(magicPool(0), true);
    addGround(-3.2f);
    addSlime(0, "Magical", 0, {0, -2.5f});
    scene.Finish();
    fire({1, -1});  // straight into the ground: back at once
    for (int i = 0; i < 60 && shot->activeSelf(); ++i) frames(1);
    ASSERT_FALSE(shot->activeSelf());
    // The second launch comes a little over 1 s after the first, so the first launch's 3 s would
    // run out less than 2 s into the second flight. The check about 2.5 s into that flight lies
    // after this moment but before the flight's own limit.
    seconds(1);
    auto* slime = scene.Find("Slime0");
    slime->SetLocalPosition({0, 30, 0});  // far above the ground now
    lunch->SubVec = {1, 0};
    gauge->fillAmount = 0;
    lunch->Lunching(0);
    ASSERT_TRUE(shot->activeSelf());
    frames(2);
    EXPECT_NEAR(shot->GetComponent<Rigidbody2D>()->velocity().x, 0, 1e-3f) << "no speed left from the last flight";
    seconds(2.5);
    EXPECT_TRUE(shot->activeSelf()) << "the first launch's 3 s call must not end this flight";
    seconds(1);
    EXPECT_FALSE(shot->activeSelf());
}

TEST_F(Flight, TrailPieceOnTopOfThePieceAheadIsHidden) {
    GameObject* shot = addShot(arrowPool(), false, 1);
    addSlime(0, "Physical", 0, {0, 40});
    scene.Finish();
    // A visible colour set beforehand makes sure the cleared colour checked below was written
    // during the flight.
    shot->child(1)->GetComponent<SpriteRenderer>()->color = Color{1, 1, 1, 0.5f};
    lunch->SubVec = {1, 0};
    gauge->fillAmount = 0;  // falling straight down: no horizontal distance between the pieces
    lunch->Lunching(0);
    frames(20);
    EXPECT_EQ(shot->child(1)->GetComponent<SpriteRenderer>()->color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(shot->child(0)->GetComponent<SpriteRenderer>()->color.a, 1) << "the head keeps its colour";
}

TEST(ThrowSimulatorPlan, FortyFiveDegreesOverTenUnits) {
    auto f = ThrowSimulator::Plan(10, 45, 9.8f);
    ASSERT_TRUE(f.valid);
    // Over level ground v = sqrt(d * g / sin(2 * angle)): 10 * 9.8 / sin 90° = 98, so v is about
    // 9.9. The time is 10 / (9.9 * cos 45°), about 1.43 s.
    EXPECT_NEAR(f.v, std::sqrt(98.0f), 1e-3f);
    EXPECT_NEAR(f.T, 1.43f, 0.01f);
    // At 0 and 90 degrees sin(2 * angle) is zero, so no finite speed covers the distance and the
    // plan must be marked invalid.
    for (float angle : {0.0f, 90.0f}) EXPECT_FALSE(ThrowSimulator::Plan(10, angle, 9.8f).valid) << angle;
}

}  // namespace
