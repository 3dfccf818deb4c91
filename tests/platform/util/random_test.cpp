/*
 * Checks that seeded generators repeat their numbers and that draws keep to their bounds. The base
 * seed and the sequence numbering are shared by the whole process, and a generator built without a
 * seed takes its stream from them when it is constructed. The order of SetBaseSeed, ResetSequence
 * and the declarations therefore decides what each test compares.
 */
#include "platform/util/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Every test leaves the process-wide seeding as it found it: no base seed.
class RandomTest : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT, so a broken test cannot hand its base seed
    // to the next one.
    void TearDown() override { gg::Random::SetBaseSeed(std::nullopt); }

    // The generator is taken by reference and advances, so a second call on the same one returns
    // the next numbers, not the same ones. Eight draws from a million values make a chance match
    // between two streams negligible.
    static std::vector<int> Draws(gg::Random& r, int n = 8) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(r.Range(0, 1000000));
        return out;
    }
};

TEST_F(RandomTest, SeedsFollowSplitmix64) {
    // The first splitmix64 output from state 0 is a published reference value.
    EXPECT_EQ(gg::Random::DerivedSeed(0, 0), 0xE220A8397B1DCDAFull);
}

TEST_F(RandomTest, FixedSeedGivesTheSameNumbersEverywhere) {
    // xoshiro256** seeded through splitmix64: the value the generator's reference code gives.
    gg::Random r(42);
    const std::vector<int> expected = Draws(r);
    gg::Random again(42);
    EXPECT_EQ(Draws(again), expected);
    gg::Random pinned(1);
    // Comparing two generators with each other would still pass if the algorithm changed for both;
    // this fixed output would not.
    EXPECT_EQ(pinned.NextU64(), 0xB3F2AF6D0FC710C5ull);
}

TEST_F(RandomTest, BaseSeedMakesARunRepeatable) {
    gg::Random::SetBaseSeed(1234);
    // Both are declared after the base seed is set, and a1 takes the first stream and a2 the
    // second.
    gg::Random a1, a2;
    const auto first = Draws(a1), second = Draws(a2);
    EXPECT_NE(first, second) << "each generator of the run needs its own stream";

    // Setting the same base again also restarts the numbering, so b1 matches a1 instead of getting
    // a third stream.
    gg::Random::SetBaseSeed(1234);
    gg::Random b1, b2;
    EXPECT_EQ(Draws(b1), first);
    EXPECT_EQ(Draws(b2), second);

    gg::Random::ResetSequence();  // a scene load starts the numbering again
    gg::Random c1;
    EXPECT_EQ(Draws(c1), first);

    gg::Random::SetBaseSeed(1235);
    gg::Random d1;
    EXPECT_NE(Draws(d1), first);
}

TEST_F(RandomTest, ClockSeededGeneratorsDiffer) {
    // Built back to back, the two may see the same clock reading, and they must differ even then.
    gg::Random a, b;
    EXPECT_NE(Draws(a), Draws(b));
}

TEST_F(RandomTest, EmptyOrReversedRangeGivesItsStart) {
    gg::Random r(7);
    // The upper end of Range is excluded, so 250 to 250 holds no value at all; the start comes
    // back instead.
    EXPECT_EQ(r.Range(250, 250), 250);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.RangeLong(250, 250), 250);
    EXPECT_EQ(r.RangeInclusive(9, 2), 9);
}

TEST_F(RandomTest, DrawsStayInsideTheirBounds) {
    gg::Random r(99);
    struct Case { int a, b; };
    // The full int row spans 2^32 - 1 values, more than an int can count. The last row leaves
    // INT_MAX - 1 as its one possible result.
    const Case exclusive[] = {{0, 1}, {0, 2}, {-3, 3}, {0, 2300}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    for (const auto& c : exclusive) {
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
        }
    }
    // Both ends of an inclusive draw come up, and nothing past them.
    bool sawLow = false, sawHigh = false;
    // With 15 possible values, 2000 draws practically cannot miss either end, and the fixed seed
    // makes the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.RangeInclusive(0, 14);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 14);
        sawLow |= v == 0;
        sawHigh |= v == 14;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    for (int i = 0; i < 100; ++i) {
        const int v = r.RangeInclusive(INT_MAX - 1, INT_MAX);  // b + 1 must not overflow
        // No upper check is needed, as an int cannot exceed INT_MAX; an overflow would show up as
        // a value far below.
        ASSERT_GE(v, INT_MAX - 1);
    }
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t v = r.RangeLong(INT64_MIN, INT64_MAX);
        ASSERT_LT(v, INT64_MAX);
        // Both bounds lie beyond 32 bits, so a draw cut down to int would fall outside them.
        const std::int64_t money = r.RangeLong(5000000000, 5000000003);
        ASSERT_GE(money, 5000000000);
        ASSERT_LT(money, 5000000003);
    }
}

TEST_F(RandomTest, RealDrawsStayInsideTheirBounds) {
    gg::Random r(5);
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const float f = r.RangeFloat(-100.0f, 100.0f);
        ASSERT_GE(f, -100.0f);
        ASSERT_LE(f, 100.0f);
        // Reversed ends still give a value between them, unlike the integer Range, which returns
        // its start.
        const float back = r.RangeFloat(3.0f, -2.0f);
        ASSERT_GE(back, -2.0f);
        ASSERT_LE(back, 3.0f);
    }
}

}  // namespace
