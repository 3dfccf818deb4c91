#pragma once
// A slime's runtime state: its record, the statistics derived from it every frame, its aura
// effect and buff markers (SlimeState), and the attack charge with its gauge (SlimeAttackFillIn).
//
// Child layout of a slime scene object (the builder makes it, the behaviours rely on it):
//   0 selection ring            1 body (animator "FarmingState")
//   2 -> 0 bow marker           3 aura effect holder (at most one child)
//   4 -> 0, 1, 2 buff markers: STR only, INT only, both
//   5 -> 0 charge gauge (its child 1 is the fill image), 5 -> 1 -> 1 work gauge fill
//   6 -> 0, 1 empty bag, full bag   7 -> 0 "LV n" label (on a world-space canvas)

#include <vector>

#include "platform/core/Scene.h"
#include "records/Records.h"

namespace SlimeChildren {
inline constexpr int Body = 1;
inline constexpr int Bow = 2;
inline constexpr int AuraHolder = 3;
inline constexpr int BuffMarkers = 4;
inline constexpr int Gauges = 5;
inline constexpr int Bags = 6;
inline constexpr int LevelLabel = 7;
inline constexpr int Count = 8;
}  // namespace SlimeChildren

// On "AuraGBHolder": entry n - 100 is the effect of aura equipment n.
class AuraHoldGameOB : public gg::BehaviourOf<AuraHoldGameOB> {
public:
    std::vector<gg::Ref<gg::GameObject>> Auras;
};

// On each aura effect: the effect of aura equipment n carries ID = n - 100.
class GetIDAura : public gg::BehaviourOf<GetIDAura> {
public:
    int ID = 0;
};

// Marker some aura effects carry; nothing reads it.
class AuraEQ : public gg::BehaviourOf<AuraEQ> {};

// Holds a slime's record and derives its statistics, element and charge every frame.
class SlimeState : public gg::BehaviourOf<SlimeState> {
public:
    gg::Record<Slime> slimeState;  // owned for as long as the slime exists

    int AuraIndex = 0;
    bool AuraEquipped = false;
    int TypeOfElement = 0;  // 0 none, 1 fire, 2 ice, 3 light, 4 dark

    gg::Ref<gg::GameObject> SkillDBS;  // "SelectedSkill"
    gg::Ref<gg::GameObject> AuraDBOB;  // "AuraGBHolder"

    // Tuning constants, set when first active (not scene data).
    float DamageAlpha = 0.05f;
    float LevelStateAlpha = 0.2f;
    float MovementSpeedAlpha = 20;
    float MiningAbAlpha = 100;
    float AlphaForMM = 500;
    float LevelPriceAlpha = 3480;
    float LevelPricePowIndex = 1.1f;
    float WorkTimeMax = 10;

    void Start() override;
    void Update() override;

    // The dominant element; a tie for the highest value gives 0.
    void SetTypeOfElement();

    // The whole per-frame derivation of the record's statistics (no scene access); Update
    // runs it and then keeps the aura effect and buff markers in step.
    void DeriveStatistics(bool strBuff, float strIncrease, bool intBuff, float intIncrease);

private:
    void UpdateAuraEffect();
    void UpdateBuffMarkers(bool strBuff, bool intBuff);
};

// Advances the attack charge during battle and draws the charge gauge under the slime.
class SlimeAttackFillIn : public gg::BehaviourOf<SlimeAttackFillIn> {
public:
    void Update() override;
};
