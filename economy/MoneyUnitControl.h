#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Scene.h"

// Game-wide limits, and the behaviour (one in the game scene) that holds money and diamonds to
// them every frame. The limits never change during play.
class maxValueController : public gg::BehaviourOf<maxValueController> {
public:
    static constexpr std::int64_t MaxMoney = 99999999999999999;
    static constexpr int MaxDia = 9999999;
    static constexpr int MaxSlimeLevel = 250;
    static constexpr int MaxSkillLevel = 50;
    static constexpr int MaxItemAmount = 99999;

    // Money and diamonds above their limits come down to them. There is no lower limit; every
    // spending operation checks the balance before it spends.
    void Update() override;
};

// Writes amounts of money in the short notation and keeps the currency limits.
class MoneyUnitControl {
public:
    // Money in the short notation: "9,999", "10k", "99.999k", "1000k", "1M", "100M", "10 B",
    // "1,234 B". Negative amounts are written in full, grouped.
    static std::string FormatNumber(std::int64_t num);

    // The chance that reinforcing an item of level n succeeds: 1 below level 5, then 0.9, 0.85,
    // 0.8, 0.7, 0.6, and 0.5 from level 10 on.
    static float ReturnProbForRein(int n);
    // One reinforcement roll for an item of level `grade`, drawn from a generator of its own
    // (made from the run's seed sequence, so a seeded run repeats its rolls).
    static bool ItemUpgrade(int grade);
    // Whether the draw k (0 to 99) succeeds at that level: k × 0.01 ≥ 1 − p, with 1 − p taken in
    // single precision, which makes the chances 100, 89, 85, 80, 69, 60 and 50 %.
    static bool RollSucceeds(int grade, int k);
};

// The money display (on its text label): the player's money in the short notation.
class Money : public gg::BehaviourOf<Money> {
public:
    std::int64_t MoneyC = 0;  // the amount shown
    void Update() override;
};

// The diamond display (on its text label): the player's diamonds in plain decimal.
class Diamond : public gg::BehaviourOf<Diamond> {
public:
    int Diamon = 0;  // the amount shown
    void Update() override;
};

// Carried by the money display and the shop's diamond controls; they do nothing in play.
class MoneyToChangeK : public gg::BehaviourOf<MoneyToChangeK> {};
// Greys a diamond purchase the player cannot afford.
class MaxDiaInteractable : public gg::BehaviourOf<MaxDiaInteractable> {};
