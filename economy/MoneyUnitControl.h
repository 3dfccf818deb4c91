#pragma once
#include <cstdint>
#include <string>

// Game-wide limits. They never change during play.
struct maxValueController {
    static constexpr std::int64_t MaxMoney = 99999999999999999;
    static constexpr int MaxDia = 9999999;
    static constexpr int MaxSlimeLevel = 250;
    static constexpr int MaxSkillLevel = 50;
    static constexpr int MaxItemAmount = 99999;

    // The every-frame rule: money and diamonds above their limits come down to them. There is no
    // lower limit; every spending operation checks the balance before it spends.
    static void ApplyLimits();
};

class MoneyUnitControl {
public:
    // Money in the short notation: "9,999", "10k", "99.999k", "1000k", "1M", "100M", "10 B",
    // "1,234 B". Negative amounts are written in full, grouped.
    static std::string FormatNumber(std::int64_t num);
};
