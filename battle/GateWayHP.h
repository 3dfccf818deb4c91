#pragma once
#include <functional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

namespace gg {
class Collider2D;
class Text;
}  // namespace gg

// The castle ("GateWayMain"): HP and MP with maxima, DEF against melee hits, RIS against shots,
// regeneration every 0.2 s. The six levels in GateWayStat multiply the six base values.
class GateWayHP : public gg::BehaviourOf<GateWayHP> {
public:
    gg::Ref<gg::GameObject> DamageFontParent;      // pool of damage-number labels
    gg::Ref<gg::GameObject> DamaageFontUsedParent; // parent of the numbers being shown
    std::vector<gg::Ref<gg::GameObject>> Exp;      // explosion templates by EXPIndex
    std::vector<int> GateWayStat{1, 1, 1, 1, 1, 1};  // HP, MP, DEF, RIS, HP regen, MP regen levels
    float GateWayHpMax = 0;
    float GateWayHPNow = 0;
    float GateWayHPOri = 0;
    int GateWayHPLevel = 1;
    float GateWayMPMax = 0;
    float GateWayMPNow = 0;
    float GatewayMPOri = 0;
    int GateWayMPLevel = 1;
    float GateWayDEF = 0;
    float GateWayDEFOri = 0;
    int GateWayDEFLevel = 1;
    float GateWayRIS = 0;
    float GateWayRisOri = 0;
    int GateWayRisLevel = 1;
    float GateWayRege = 0;
    float GateWayRegeOri = 0;
    int GateWayRegeLevel = 1;
    float GateWayRegenMana = 0;
    float GateWayRegeManaOri = 0;
    int GateWayRegeManaLevel = 1;
    gg::Ref<gg::GameObject> SkillDBS;  // carries SkillDatabase
    gg::Ref<gg::GameObject> bar;       // HP bar image (shows the part lost)
    gg::Ref<gg::GameObject> Text;      // HP text
    gg::Ref<gg::GameObject> DamStore;  // not read
    gg::Ref<gg::GameObject> Instant;   // damage label used last
    float AttackPoint = 0;             // attack of the last melee striker
    gg::Ref<gg::GameObject> barMana;
    gg::Ref<gg::GameObject> TextMana;
    gg::Random r;
    gg::Vec3 RanVec{};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(gg::Collider2D& other) override;
    void OnCollisionEnter2D(gg::Collider2D& other) override;

    void DamagedByMon(gg::GameObject* From);
    void DamagedByMonMagic(float ATKP);

    // Levels, maxima, defences and rates from GateWayStat and the base values (the per-frame refresh
    // without the displays).
    void RefreshValues();
    // One regeneration tick.
    void RegenTick();
    // Damage after a defence: rounded half to even, never negative.
    static float DamageAfter(float attack, float defence);

private:
    void shotHit(gg::Collider2D& other);
    void applyDamage(float damage);
    void showDamage(float damage);
    gg::Vec2 clearSpotFor(const gg::Text& label, gg::Vec2 spot) const;
    void refreshDisplays();
};

// A floating damage number over the castle; returns to its pool after one second.
class DamageNotificationForGate : public gg::BehaviourOf<DamageNotificationForGate> {
public:
    gg::Ref<gg::GameObject> OriginalParent;
    void OnEnable() override;
    void FixedUpdate() override;
    void SetFalseThis();
};

// One of the six castle upgrade buttons; its sibling index (0..5) selects the level it raises.
class UpGradeCas : public gg::BehaviourOf<UpGradeCas> {
public:
    gg::Ref<gg::GameObject> CasUI;     // the castle
    gg::Ref<gg::GameObject> MTDB;      // the player's material inventory
    gg::Record<Material> NeededMat;    // materialID names the cost material
    gg::Ref<gg::GameObject> SoundDB;

    // Access to the material inventory (HowManyItems / RemoveMaterial of the inventory on MTDB).
    // Wired by the item inventory's module; until then the player holds no materials.
    // These are wiring, not game state, so ResetStatics leaves them alone.
    static inline std::function<int(gg::GameObject& inventory, int materialID)> HowManyItemsHook;
    static inline std::function<bool(gg::GameObject& inventory, const Material& material, int amount)> RemoveMaterialHook;

    void Start() override;
    void Update() override;
    void ClickUpgrade();
    bool Enough() const;

private:
    int index() const;
    GateWayHP* castle() const;
};

// One line of the castle status panel; its sibling index (0..5) selects the value shown in child 2.
class TextCastleStateChanger : public gg::BehaviourOf<TextCastleStateChanger> {
public:
    gg::Ref<gg::GameObject> GateWayOB;
    void Update() override;
};
