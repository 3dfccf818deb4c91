#include "platform/util/Rounding.h"

#include <cmath>
#include <limits>

namespace gg {

double RoundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    // Doesn't depend on the floating-point environment's rounding mode. v - floor(v) is exact
    // for every double: below 2^52 the fraction fits the mantissa, above it v is whole.
    const double lower = std::floor(v);
    const double frac = v - lower;
    if (frac < 0.5) return lower;
    if (frac > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

float RoundHalfEven(float v) {
    // Every float is exactly a double, and a rounded float is a whole number a float can hold.
    return static_cast<float>(RoundHalfEven(static_cast<double>(v)));
}

namespace {

template <class Int>
Int ClampedToInt(double rounded) {
    if (std::isnan(rounded)) return 0;
    // Both limits are powers of two (or one below), so their double images are exact:
    // -2^(n-1) is the lowest value, 2^(n-1) the first one too high.
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double tooHigh = -low;
    if (rounded < low) return std::numeric_limits<Int>::min();
    if (rounded >= tooHigh) return std::numeric_limits<Int>::max();
    return static_cast<Int>(rounded);
}

}  // namespace

std::int32_t RoundToInt(double v) { return ClampedToInt<std::int32_t>(RoundHalfEven(v)); }
std::int32_t RoundToInt(float v) { return RoundToInt(static_cast<double>(v)); }
std::int64_t RoundToLong(double v) { return ClampedToInt<std::int64_t>(RoundHalfEven(v)); }
std::int64_t RoundToLong(float v) { return RoundToLong(static_cast<double>(v)); }

}  // namespace gg
