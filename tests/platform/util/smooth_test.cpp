/*
 * Pins the helpers that move a value or a point towards a goal: a spring-like smoothing step, a
 * clamped linear blend and a step of limited length. SmoothStep1 keeps no velocity between calls;
 * a caller feeds each result back in as the next start, as the approach test does. The point
 * versions are checked against the scalar one or against hand-worked results.
 */
#include "platform/util/Smooth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SmoothStep, OneStepFollowsTheSpringFormula) {
    // omega = 40, x = 0.8: the step covers 1 - 1.8 / (1 + 0.8 + 0.48 * 0.64 + 0.235 * 0.512).
    EXPECT_NEAR(gg::SmoothStep1(0.0f, 1.0f, 0.05f, 0.02f), 1.0f - 1.8f / 2.22752f, 1e-6f);
    // Going down from 1, the result is the gap still left, about 0.808; the step covered the other
    // 0.192.
    EXPECT_NEAR(gg::SmoothStep1(1.0f, 0.0f, 0.05f, 0.02f), 1.8f / 2.22752f, 1e-6f);
}

TEST(SmoothStep, ApproachesWithoutOvershooting) {
    struct Case { float smoothTime, dt; };
    const Case cases[] = {
        {0.05f, 1.0f / 60}, {0.05f, 0.02f}, {0.3f, 1.0f / 60}, {0.05f, 1.0f / 3}, {0.05f, 5.0f},
        {1e-6f, 1.0f / 60}, {0.5f, 1.0f / 60},
    };
    for (const auto& c : cases) {
        for (float sign : {1.0f, -1.0f}) {
            const float target = 3.0f * sign;
            float x = -7.0f * sign;
            float previousGap = std::fabs(target - x);
            // The slowest row, 0.5 at 1/60, closes only about 0.2% of the gap per step and needs
            // thousands of them. The cap ends the loop if x stalls just short of the target.
            for (int step = 0; step < 20000 && x != target; ++step) {
                x = gg::SmoothStep1(x, target, c.smoothTime, c.dt);
                const float gap = std::fabs(target - x);
                // The mirrored run approaches from above, so the comparison flips with the sign.
                // Landing exactly on the target is allowed.
                ASSERT_TRUE(sign > 0 ? x <= target : x >= target) << c.smoothTime << " " << c.dt;
                // An equal gap is accepted because, close to the target, a step can be too small
                // to change the float.
                ASSERT_LE(gap, previousGap);
                previousGap = gap;
            }
            EXPECT_NEAR(x, target, 1e-4f) << c.smoothTime << " " << c.dt;
        }
    }
}

TEST(SmoothStep, DegenerateTimes) {
    // No time passing moves nothing.
    EXPECT_EQ(gg::SmoothStep1(2.0f, 5.0f, 0.05f, 0.0f), 2.0f);
    EXPECT_EQ(gg::SmoothStep1(2.0f, 5.0f, 0.05f, -0.1f), 2.0f);
    // NaN fails every ordered comparison, so a guard written as dt <= 0 would not catch it.
    EXPECT_EQ(gg::SmoothStep1(2.0f, 5.0f, 0.05f, NAN), 2.0f);
    // No smoothing time, or a tiny one, lands on the goal in one real step.
    for (float t : {0.0f, -1.0f, 1e-9f, NAN}) EXPECT_NEAR(gg::SmoothStep1(2.0f, 5.0f, t, 1.0f / 60), 5.0f, 1e-5f) << t;
    // Far apart with a tiny smoothing time: inf * 0 inside must not leak out as NaN.
    EXPECT_EQ(gg::SmoothStep1(-1e30f, 1e30f, 1e-9f, 1e6f), 1e30f);
    EXPECT_EQ(gg::SmoothStep1(4.0f, 4.0f, 0.05f, 0.02f), 4.0f);
}

TEST(SmoothStep, TwoDimensionsStepEachAxis) {
    const gg::Point2 from{0, 10}, to{8, -2};
    const gg::Point2 p = gg::SmoothStep2(from, to, 0.05f, 1.0f / 60);
    // Exact equality holds only if each axis is stepped on its own, with no scaling by the length
    // of the whole move.
    EXPECT_EQ(p.x, gg::SmoothStep1(0, 8, 0.05f, 1.0f / 60));
    EXPECT_EQ(p.y, gg::SmoothStep1(10, -2, 0.05f, 1.0f / 60));
    EXPECT_EQ(gg::SmoothStep2(from, to, 0.05f, 0.0f), from);
}

TEST(Lerp, ClampsItsParameter) {
    struct Case { float a, b, t, out; };
    const Case cases[] = {{0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {4, -4, 0.5f, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(gg::Lerp(c.a, c.b, c.t), c.out) << c.t;
    // The parentheses keep the macro from splitting Point2{1, 2} at its comma.
    EXPECT_EQ(gg::Lerp(gg::Point2{0, 0}, gg::Point2{2, 4}, 0.5f), (gg::Point2{1, 2}));
}

TEST(MoveTowards, StepsAtMostMaxDelta) {
    struct Case { float current, target, maxDelta, out; };
    // A step longer than the gap stops at the target, as 20 does for a gap of 10. A negative step
    // moves away from it, from 0 to -1.
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {0, 10, 10, 10}, {5, 5, 1, 5}, {0, 10, -1, -1},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(gg::MoveTowards(c.current, c.target, c.maxDelta), c.out);

    // The limit applies along the line, not per axis: the distance is 5, so a step of 1 covers a
    // fifth of (3, 4), which is (0.6, 0.8).
    const gg::Point2 p = gg::MoveTowards(gg::Point2{0, 0}, gg::Point2{3, 4}, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 0.6f);
    EXPECT_FLOAT_EQ(p.y, 0.8f);
    EXPECT_EQ(gg::MoveTowards(gg::Point2{0, 0}, gg::Point2{3, 4}, 5.0f), (gg::Point2{3, 4}));
    // Coinciding points give no direction and a distance of 0 to divide by, so the point must stay
    // put even for a negative step.
    EXPECT_EQ(gg::MoveTowards(gg::Point2{1, 1}, gg::Point2{1, 1}, -2.0f), (gg::Point2{1, 1}));
}

}  // namespace
