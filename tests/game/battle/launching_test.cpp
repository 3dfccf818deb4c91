/*
 * Drives the launcher the way a player does, by holding, dragging and releasing, and checks the
 * gauge, the aim, the choice of pool and the number of shots that leave. Pools and slimes are set
 * up first; a press followed by physics steps fills the gauge, and a release makes the charged
 * slimes fire and lose their charge. Some shots follow a moment after the release, so tests wait
 * before counting what is flying. One test skips the release and calls Lunching for a single place
 * to see which pool loses a shot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/battle/ShotScene.h"

using namespace gg;
using namespace shottest;

namespace {

struct Launcher : ::testing::Test, ShotScene {};

TEST_F(Launcher, GaugeFillsByOneHundredthPerPhysicsStepAndStopsFull) {
    fillPools(0, 0);
    scene.Finish();
    press();
    struct Case { int steps; float fill; };
    const Case cases[] = {{1, 0.01f}, {49, 0.5f}, {51, 1.0f}, {60, 1.0f}};  // cumulative: 1, 50, 101, 161
    for (const Case& c : cases) {
        physicsSteps(c.steps);
        EXPECT_NEAR(gauge->fillAmount, c.fill, 1e-4f) << "after " << c.steps << " more steps";
        // The tolerance above would accept a slight overshoot; this check does not let the gauge
        // pass 1 at all.
        EXPECT_LE(gauge->fillAmount, 1.0f);
    }
    release();
    EXPECT_EQ(gauge->fillAmount, 0) << "a release empties the gauge";
    EXPECT_FALSE(lunch->pointerDown);
    physicsSteps(5);
    EXPECT_EQ(gauge->fillAmount, 0) << "no longer held";
}

TEST_F(Launcher, ReleaseRightAfterThePressBarelyPushesTheShots) {
    fillPools(4, 0);
    addSlime(0, "Physical", 0, {0, 0});
    scene.Finish();
    press();
    // One step leaves the gauge at 0.01, the smallest charge a held press can give.
    physicsSteps(1);
    release();
    physicsSteps(2);
    ASSERT_EQ(flying(), 1);
    GameObject* shot = lunch->Instant.get();
    Vec2 v = shot->GetComponent<Rigidbody2D>()->velocity();
    // A push of 30 (+ scatter below 200) on mass 5 moves it well under 1 unit/s sideways; it mostly falls.
    EXPECT_LT(std::abs(v.x), 1.0f);
    EXPECT_LT(v.y, 0.0f);
}

TEST_F(Launcher, DragStaysWithinOneUnitAndAimsAwayFromThePointer) {
    fillPools(0, 0);
    scene.Finish();
    GameObject* ctl = lunch->dragRectTransform.get();
    // At this scale 72 canvas units make one world unit, so the pixel deltas below can be compared
    // with the one-unit limit.
    ctl->parent()->SetLocalScale({1.0f / 72, 1.0f / 72, 1});  // canvas units, as on the interface
    struct Case { Vec2 step; };
    const Case cases[] = {{{-10, 0}}, {{0, -10}}, {{-7, -7}}, {{6, -8}}};
    for (const Case& c : cases) {
        PointerEvent ev;
        lunch->OnBeginDrag(ev);
        Vec2 start = ctl->position().xy();
        // 3 units of pointer movement in 10-pixel steps (72 pixels make a unit).
        int n = int(3 * 72 / c.step.length());
        // A step is about 10 pixels long, so n is 216 / 10 cut down to 21. That asks for roughly
        // 2.9 units, and the limit is tested on many steps after it is first reached.
        for (int i = 0; i < n; ++i) {
            ev.delta = c.step;
            lunch->OnDrag(ev);
            EXPECT_LE(Vec2::Distance(ctl->position().xy(), start), 1.0f + 1e-4f);
        }
        Vec2 away = (c.step * -1.0f).normalized();
        Vec2 aim = lunch->SubVec.normalized();
        EXPECT_GT(Vec2::Dot(aim, away), 0.99f) << "aim points away from the pointer";
        // One step is about 0.14 units, so a control that refuses the step crossing the limit may
        // rest near 0.86. The bound of 0.85 leaves room for that.
        EXPECT_GT(Vec2::Distance(ctl->position().xy(), start), 0.85f) << "the control went as far as it may";
        EXPECT_NEAR(lunch->GetAngle(), std::atan2(lunch->SubVec.y, lunch->SubVec.x) * 57.29578f, 1e-3f);
        lunch->OnEndDrag(ev);
        EXPECT_EQ(ctl->parent(), lunch->bar->parent()) << "back home";
        // The next case starts from here, so a leftover offset would shift its starting point.
        EXPECT_EQ(ctl->localPosition().x, 0);
        EXPECT_EQ(ctl->localPosition().y, 0);
        EXPECT_TRUE(ctl->GetComponent<UIImage>()->raycastTarget);
    }
}

TEST_F(Launcher, TwentyFiveChargedArchersFireTwentyFiveArrowPairs) {
    // Sixty arrows are more than the fifty expected, so an empty pool cannot hide an extra shot.
    fillPools(60, 0);
    // Fills a five by five grid; place 7, for example, lands at (2, 1).
    for (int i = 0; i < CastlePlaceCount; ++i) addSlime(i, "Physical", 0, {float(i % 5), float(i / 5)});
    scene.Finish();
    press();
    physicsSteps(100);
    release();
    EXPECT_EQ(flying(), 25) << "the first arrow of every pair leaves at once";
    for (auto* s : slimes) EXPECT_EQ(s->slimeState->AtimeNow, 0) << "charge restarts";
    seconds(0.25);
    EXPECT_EQ(flying(), 50);
    seconds(0.5);
    EXPECT_EQ(flying(), 50) << "two arrows each, no more";
    // A release with nobody charged fires nothing.
    release();
    seconds(0.3);
    EXPECT_EQ(flying(), 50);
}

TEST_F(Launcher, MultiShotVolleyIsSpentByOneRelease) {
    fillPools(0, 10);
    SlimeState* mage = addSlime(3, "Magical", 2);
    mage->slimeState->Sprafe = true;
    scene.Finish();
    release();
    seconds(0.5);
    // One magic shot plus a volley of one (the skill database is absent: its level-0 size).
    EXPECT_EQ(flying(), 2);
    EXPECT_FALSE(mage->slimeState->Sprafe);
    // Readies the mage by hand instead of waiting for its charge, so the second release differs
    // from the first only in the spent volley.
    mage->slimeState->AttackReady = true;
    release();
    seconds(0.5);
    // The two earlier shots are still in the air, having flown for about 1 s with no ground below,
    // so 3 means exactly one new shot.
    EXPECT_EQ(flying(), 3) << "the next release fires the plain shot only";
}

TEST_F(Launcher, PoolFollowsAttackTypeAndElement) {
    fillPools(3, 3);
    scene.Finish();
    // A magicPool of -1 stands for the arrow pool. The lower-case "magical" row pins that the type
    // is matched by exact spelling, and anything but "Magical" gets arrows whatever its element.
    const struct { const char* type; int element; int magicPool; } cases[] = {
        {"Magical", 1, 1}, {"Magical", 0, 0}, {"Magical", 4, 4}, {"Physical", 3, -1}, {"Healer", 2, -1}, {"magical", 1, -1}};
    int place = 0;
    for (const auto& c : cases) {
        GameObject* expected = c.magicPool < 0 ? arrowPool() : magicPool(c.magicPool);
        EXPECT_EQ(lunch->PoolFor(c.type, c.element), expected) << c.type << " " << c.element;
        int before = expected->childCount();
        SlimeState* s = addSlime(place++, c.type, c.element);
        lunch->Lunching(s->slimeState->SlimePlaceIndex);
        EXPECT_EQ(expected->childCount(), before - 1) << c.type << " " << c.element;
        ASSERT_TRUE(lunch->Instant);
        // The shot must point back to the slime that fired it, not to the slime of an earlier
        // case.
        EXPECT_EQ(lunch->Instant->GetComponent<ThrowingShot>()->ShotOrigin.get(), &s->gameObject());
    }
}

TEST_F(Launcher, EmptyPoolFiresNothingButTheSlimeStillSpendsItsCharge) {
    fillPools(0, 0);
    SlimeState* s = addSlime(0, "Magical", 1);
    scene.Finish();
    release();
    seconds(0.3);
    EXPECT_EQ(flying(), 0);
    // The charge is cleared by the release itself and does not depend on a shot having been found.
    EXPECT_EQ(s->slimeState->AtimeNow, 0);
}

}  // namespace
