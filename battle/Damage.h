#pragma once
// What one slime shot does to one enemy: plain damage against armour (doubled on a critical
// hit) and elemental damage from the slime's dominant element, each shown as a pooled number.
//
// Layout the hit relies on (the shooting builder makes it on every enemy template):
//   enemy (EnemyState) -> child 1 "HitArea" (trigger, HitTheShot) -> child 0 "Damage" (InstantDamage)
// Damage number store: children 0..4 are the pools of plain, fire, ice, light and dark numbers,
// child 6 holds the numbers being shown.
#include <string>

#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

namespace DamageStore {
inline constexpr int Plain = 0;
inline constexpr int Shown = 6;
inline constexpr int Children = 7;
}  // namespace DamageStore

// Takes a shot's hit on an enemy and deals its plain, critical and elemental damage.
class InstantDamage : public gg::BehaviourOf<InstantDamage> {
public:
    gg::Random r;
    gg::Record<Slime> OriS{nullptr};
    gg::Record<Enemy> OriE{nullptr};
    float DamagePoint = 0;
    float ElementalPoint = 0;
    bool CriticalHit = false;
    gg::Vec3 RanVec{};
    gg::Ref<gg::GameObject> Instant, Instant2;
    // The store; when scene data leaves it unset it is child 5 of the fourth ancestor.
    gg::Ref<gg::GameObject> DamStoreInstParents;
    gg::Ref<gg::GameObject> DamStoreInstUsedParents;
    bool Switch = false;  // test switch: the next physics step makes a hit without a slime

    void Awake() override { r = gg::Random(); }
    void Start() override;
    void FixedUpdate() override;

    void Damaged(const gg::Ref<gg::GameObject>& Origin);
    static float DamageCalculation(const Slime& S, const Enemy& E);
    static float DamageCalculationElement(const Slime& S, int Type, const Enemy& E);
    // The elemental number's text: the rounded value above 1, "Resisted" otherwise.
    static std::string ElementalText(float elementalPoint);
    // Whether a draw k (0..99) is a critical hit for this critical point.
    static bool IsCritical(int k, float criticalPoint) { return double(k) * 0.01 < double(criticalPoint); }

private:
    gg::GameObject* takeNumber(int pool, gg::Vec3 at, const std::string& text);
};

// Links to damage number templates; nothing reads them.
class StoreDamageForInst : public gg::BehaviourOf<StoreDamageForInst> {
public:
    gg::Ref<gg::GameObject> DamageNotification, DamageNotificationGateway;
};

// A floating damage number: rises and fades for one second, then goes back to its pool.
class DamageNotification : public gg::BehaviourOf<DamageNotification> {
public:
    static constexpr double kShownSeconds = 1.0;
    gg::Ref<gg::GameObject> OriginalParent;

    void OnEnable() override;
    void FixedUpdate() override;
    void SetFalseThis();
    void DestroyThis();
};
