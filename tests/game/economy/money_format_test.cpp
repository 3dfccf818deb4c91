/*
 * Checks the money notation on both sides of each change of unit or precision, by comparing whole
 * strings: positive amounts go from grouped digits to k, M and B, while negative ones stay
 * grouped.
 */
#include "economy/MoneyUnitControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>


namespace {

TEST(MoneyFormat, ShortNotationAtEveryBoundary) {
    struct Case { std::int64_t in; const char* out; };
    // Rounding does not change the unit, so 999999 gives 1000k. From 100 billion the remainder is
    // cut: 1234567890123 gives 1,234 B, not 1,235 B.
    const Case cases[] = {
        {0, "0"}, {250, "250"}, {-250, "-250"}, {-12345678, "-12,345,678"},
        {9999, "9,999"}, {10000, "10k"}, {12345, "12.345k"}, {99999, "99.999k"},
        {100000, "100k"}, {123455, "123.46k"}, {999999, "1000k"},
        {1000000, "1M"}, {1234567, "1.235M"}, {1234500, "1.235M"}, {99999999, "100M"},
        {100000000, "100M"}, {123455000, "123.46M"}, {9999999999, "10000M"},
        {10000000000, "10 B"}, {12350000000, "12.4 B"}, {99999999999, "100 B"},
        {100000000000, "100 B"}, {1234567890123, "1,234 B"},
        {maxValueController::MaxMoney, "99,999,999 B"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036 B"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyUnitControl::FormatNumber(c.in), c.out) << c.in;
}

}  // namespace
