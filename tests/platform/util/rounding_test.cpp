/*
 * Pins rounding to the nearest whole number, with exact halves going to the even neighbour, for
 * double and float input. RoundToInt and RoundToLong clamp to their type's limits and turn NaN
 * into 0, while RoundHalfEven stays in floating point and passes infinities and NaN through.
 * Tables feed the same input to several functions so that they must agree.
 */
#include "platform/util/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using I32 = std::numeric_limits<std::int32_t>;
using I64 = std::numeric_limits<std::int64_t>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case { double in; std::int64_t out; };
    // 4503599627370497 is 2^52 + 1, where doubles are 1 apart: adding 0.5 makes a tie that goes to
    // the even ...498. For -0.5, a result of -0.0 also passes, because it compares equal to 0.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {12.5, 12}, {37.5, 38}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {0.0, 0},
        // floor(x + 0.5) gets these two wrong: the addition itself rounds up.
        {0.49999999999999994, 0}, {4503599627370497.0, 4503599627370497},
        {2.5000000000000004, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gg::RoundToLong(c.in), c.out) << c.in;
        // Skips the 2^52 + 1 row, which does not fit in 32 bits.
        if (c.out <= I32::max()) {
            EXPECT_EQ(gg::RoundToInt(c.in), std::int32_t(c.out)) << c.in;
        }
        EXPECT_EQ(gg::RoundHalfEven(c.in), double(c.out)) << c.in;
    }
}

TEST(Rounding, FloatsRoundOnTheirOwnValue) {
    struct Case { float in; std::int32_t out; };
    // 0.125f * 100.0f is exactly 12.5, a true tie, so it goes to 12. Adding 0.5f to 16777215.0f
    // would give 16777216.
    const Case cases[] = {
        {0.49999997f, 0}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {12.5f, 12}, {37.5f, 38},
        {0.125f * 100.0f, 12}, {16777215.0f, 16777215},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gg::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(gg::RoundToLong(c.in), c.out) << c.in;
        EXPECT_EQ(gg::RoundHalfEven(c.in), float(c.out)) << c.in;
    }
}

TEST(Rounding, OutOfRangeClampsAndNaNIsZero) {
    struct Case { double in; std::int32_t toInt; std::int64_t toLong; };
    // -2147483648.5 is a tie whose even neighbour is the int32 minimum itself, so it fits, while
    // 2147483647.5 goes up to the even 2^31 and has to clamp.
    const Case cases[] = {
        {kNaN, 0, 0},
        {kInf, I32::max(), I64::max()},
        {-kInf, I32::min(), I64::min()},
        {3e9, I32::max(), 3000000000},
        {-3e9, I32::min(), -3000000000},
        {2147483647.4, I32::max(), 2147483647},
        {2147483647.5, I32::max(), 2147483648},  // rounds to 2^31, one past the top
        {-2147483648.5, I32::min(), -2147483648},
        {-2147483649.0, I32::min(), -2147483649},
        {9223372036854775808.0, I32::max(), I64::max()},  // 2^63
        {-9223372036854775808.0, I32::min(), I64::min()},
        {1e300, I32::max(), I64::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gg::RoundToInt(c.in), c.toInt) << c.in;
        // The int64 maximum has no exact double and converts to 2^63, so a range check written as
        // "greater than the maximum" would let 2^63 through.
        EXPECT_EQ(gg::RoundToLong(c.in), c.toLong) << c.in;
    }
    EXPECT_EQ(gg::RoundToLong(1e20f), I64::max());
    EXPECT_EQ(gg::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Rounding, NonFiniteDoublesPassThrough) {
    // NaN is unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(gg::RoundHalfEven(kNaN)));
    EXPECT_EQ(gg::RoundHalfEven(kInf), kInf);
    EXPECT_EQ(gg::RoundHalfEven(-kInf), -kInf);
}

}  // namespace
