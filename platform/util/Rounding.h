#pragma once
#include <cstdint>

namespace gg {

// Rounding of game values: to the nearest whole number, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Conversions to integers never invoke undefined
// behaviour: NaN gives 0, and values beyond the target's range (infinities included)
// clamp to its lowest or highest value.

double RoundHalfEven(double v);  // NaN and infinities come back unchanged
float RoundHalfEven(float v);

std::int32_t RoundToInt(double v);
std::int32_t RoundToInt(float v);
std::int64_t RoundToLong(double v);
std::int64_t RoundToLong(float v);

}  // namespace gg
