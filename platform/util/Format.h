#pragma once
#include <cstdint>
#include <string>

namespace gg {

// Number-to-text conversions the game's texts use, with the behaviour of the numeric formats
// of the platform the game was designed on ("." decimal mark, "," group separator).

// Plain decimal, no grouping: -1234 -> "-1234".
std::string FormatDecimal(std::int64_t v);

// Thousands grouped ("#,0"): 1234567 -> "1,234,567", -250 -> "-250".
std::string FormatGrouped(std::int64_t v);

// At most maxDecimals decimals, trailing zeros and a trailing decimal mark dropped
// ("0.#", "0.##", "0.###" for maxDecimals 1, 2, 3). The value is first taken to 15 significant
// digits and then rounded half away from zero, so it rounds as its decimal reading does:
// 2.675 -> "2.68" with 2 decimals although the double lies just below 2.675. A result that
// rounds to zero is "0", never "-0". NaN -> "NaN", infinities -> "Infinity", "-Infinity".
std::string FormatFixed(double v, int maxDecimals);

// The general float format with at most 7 significant digits (the platform's default float
// text): the exact value rounded half away from zero to 7 digits, trailing zeros dropped;
// scientific from 1E+07 up and below 0.0001 ("1E+07", "1.234568E+07", "1E-05").
// -0 -> "0"; NaN -> "NaN", infinities -> "Infinity", "-Infinity".
std::string FormatGeneral(float v);

}  // namespace gg
