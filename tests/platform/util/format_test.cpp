/*
 * Pins the exact text returned by four number formatters: plain integers, integers grouped in
 * thousands, doubles with a given number of decimals, and floats in a short general form. Most
 * tests run a table of inputs and expected strings through one function, so a changed digit, sign
 * or exponent width fails. No test shares state with another.
 */
#include "platform/util/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(FormatDecimal, PlainDigits) {
    EXPECT_EQ(gg::FormatDecimal(0), "0");
    EXPECT_EQ(gg::FormatDecimal(-1234), "-1234");
    EXPECT_EQ(gg::FormatDecimal(9999999), "9999999");
    // The int64 minimum has no positive counterpart, so negating it to extract its digits would
    // overflow.
    EXPECT_EQ(gg::FormatDecimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(FormatGrouped, ThousandsSeparated) {
    struct Case { std::int64_t in; const char* out; };
    // The rows sit on both sides of a group boundary: 999 stays whole and 1000 gains a comma. -250
    // and -123456 have full leading groups, where counting the sign as a digit would give "-,250".
    const Case cases[] = {
        {0, "0"}, {250, "250"}, {999, "999"}, {1000, "1,000"}, {9999, "9,999"}, {123456, "123,456"},
        {1234567, "1,234,567"}, {-250, "-250"}, {-1234, "-1,234"}, {-123456, "-123,456"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(gg::FormatGrouped(c.in), c.out) << c.in;
}

TEST(FormatFixed, RoundsHalfAwayOnTheDecimalReading) {
    struct Case { double in; int decimals; const char* out; };
    // The decimals argument is an upper limit, since trailing zeros are dropped: 10.10 with 2
    // decimals reads "10.1". A negative that rounds to zero loses its sign, as -0.04 does with 1
    // decimal.
    const Case cases[] = {
        {0, 2, "0"}, {1, 3, "1"}, {1.5, 1, "1.5"}, {1.25, 1, "1.3"}, {-1.25, 1, "-1.3"},
        {99.999, 3, "99.999"}, {99.999, 2, "100"}, {99.999999999, 1, "100"}, {1.2345678, 3, "1.235"},
        // These doubles lie just below the written half; formatting still rounds them up.
        {2.675, 2, "2.68"}, {1.005, 2, "1.01"}, {12.35, 1, "12.4"}, {123.455, 2, "123.46"}, {0.95, 1, "1"},
        {0.05, 1, "0.1"}, {0.04, 1, "0"}, {-0.04, 1, "0"}, {0.6, 0, "1"}, {0.4, 0, "0"}, {1e-20, 2, "0"},
        {1234.5, 1, "1234.5"}, {1e20, 2, "100000000000000000000"}, {0.001, 3, "0.001"}, {10.10, 2, "10.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(gg::FormatFixed(c.in, c.decimals), c.out) << c.in << " / " << c.decimals;
}

TEST(FormatGeneral, SevenSignificantDigits) {
    struct Case { float in; const char* out; };
    // Plain notation holds from 0.0001 up to 9999999; 0.00001f and 10000000 switch to an exponent
    // with a sign and at least two digits. 12345665 is below 2^24, so the float holds it exactly
    // and the tie at the seventh digit is real.
    const Case cases[] = {
        {0.0f, "0"}, {-0.0f, "0"}, {6, "6"}, {12.5f, "12.5"}, {37.5f, "37.5"}, {1500, "1500"},
        {-37.5f, "-37.5"}, {0.1f, "0.1"}, {0.1f + 0.2f, "0.3"}, {0.15f * 100, "15"},
        {1.0f / 3, "0.3333333"}, {2.0f / 3, "0.6666667"}, {1234567, "1234567"}, {9999999, "9999999"},
        {99999.99609375f, "100000"},           // rounding carries into a new leading digit
        {12345665, "1.234567E+07"},          // an exact half goes away from zero
        {10000000, "1E+07"}, {12345678, "1.234568E+07"}, {-12345678, "-1.234568E+07"},
        {0.0001f, "0.0001"}, {0.00012345f, "0.00012345"}, {0.00001f, "1E-05"}, {0.000012345f, "1.2345E-05"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(gg::FormatGeneral(c.in), c.out) << c.in;
}

TEST(FormatGeneral, CastleTexts) {
    // Whole floats get no decimal point, so 1500.0f reads "1500" while 37.5f keeps its fraction.
    EXPECT_EQ(gg::FormatGeneral(1500.0f) + "/" + gg::FormatGeneral(2000.0f), "1500/2000");
    EXPECT_EQ(gg::FormatGeneral(37.5f) + "/" + gg::FormatGeneral(100.0f), "37.5/100");
}

}  // namespace
