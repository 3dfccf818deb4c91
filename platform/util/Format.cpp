#include "platform/util/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gg {

namespace {

// A finite, non-zero magnitude as significant digits d1 d2 d3 ... with value d1.d2d3... x 10^exp.
struct Digits {
    std::string digits;
    int exp = 0;
};

// The first `count` significant digits of |v|, truncated (not rounded), from printf's exact
// expansion (glibc prints every digit of a double exactly when asked for enough of them).
Digits Significant(double v, int count, bool exact) {
    char buf[400];
    // With `exact`, ask for more digits than any float has so that nothing is rounded; else
    // let printf round correctly to `count` digits.
    const int precision = exact ? 200 : count - 1;
    std::snprintf(buf, sizeof buf, "%.*e", precision, std::fabs(v));
    Digits d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && int(d.digits.size()) < count) d.digits.push_back(*p);
    }
    if (*p == 'e') d.exp = std::atoi(p + 1);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundAt(Digits& d, int keep) {
    if (keep >= int(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
        } else {
            ++d.digits[std::size_t(i)];
            break;
        }
    }
    if (i < 0) {  // carried out of the leading digit: 9.99 -> 10.0
        d.digits.insert(d.digits.begin(), '1');
        ++d.exp;
    }
}

void TrimZeros(Digits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

bool IsZero(const Digits& d) { return d.digits.empty(); }

// Fixed notation of d with every digit it has.
std::string Fixed(const Digits& d) {
    std::string out;
    const int n = int(d.digits.size());
    if (d.exp >= 0) {
        for (int i = 0; i <= d.exp; ++i) out.push_back(i < n ? d.digits[std::size_t(i)] : '0');
        if (n > d.exp + 1) {
            out.push_back('.');
            out.append(d.digits, std::size_t(d.exp + 1));
        }
    } else {
        out = "0.";
        out.append(std::size_t(-d.exp - 1), '0');
        out += d.digits;
    }
    return out;
}

const char* NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string FormatDecimal(std::int64_t v) { return std::to_string(v); }

std::string FormatGrouped(std::int64_t v) {
    // The magnitude as unsigned, so that the lowest int64 has one too.
    std::uint64_t mag = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
    std::string digits = std::to_string(mag);
    std::string out = v < 0 ? "-" : "";
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatFixed(double v, int maxDecimals) {
    if (!std::isfinite(v)) return NonFinite(v);
    maxDecimals = std::max(0, maxDecimals);
    if (v == 0.0) return "0";
    Digits d = Significant(v, 15, /*exact=*/false);
    RoundAt(d, d.exp + 1 + maxDecimals);
    TrimZeros(d);
    if (IsZero(d)) return "0";
    std::string out = v < 0 ? "-" : "";
    out += Fixed(d);
    return out;
}

std::string FormatGeneral(float f) {
    const double v = f;
    if (!std::isfinite(v)) return NonFinite(v);
    if (v == 0.0) return "0";
    constexpr int kDigits = 7;
    Digits d = Significant(v, kDigits + 1, /*exact=*/true);
    RoundAt(d, kDigits);
    TrimZeros(d);
    std::string out = v < 0 ? "-" : "";
    if (d.exp >= kDigits || d.exp < -4) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
        out += e;
    } else {
        out += Fixed(d);
    }
    return out;
}

}  // namespace gg
