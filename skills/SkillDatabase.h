#pragma once
// The castle's seven skills and the database that owns them (on "SelectedSkill").
//
// A skill's index in SkillDB is its identity everywhere: the sibling index of its button on the
// skill bar and of its row in the upgrade list, and its place in the save file's level list.
//   0 MultiShotS  1 RepairS  2 ManaAmplS  3 StrengthenS  4 MagicShildS  5 FocusS  6 HaistS

#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"
#include "records/Records.h"

// Every slime on the castle fires a volley with its next launch (marks Slime::Sprafe).
class MultiShot : public Skill {
public:
    std::int32_t NumberOfShot = 0;
    gg::Ref<gg::GameObject> SlimeDB;  // carries SlimeInventoryCopy (the castle places)
    void UseSkill() override;
};

// Restores a share of the castle's HP.
class Repairing : public Skill {
public:
    gg::Ref<gg::GameObject> GateWayS;  // the castle (GateWayHP)
    float OriginalPercentage = 0;
    float Percentage = 0;
    void UseSkill() override;
};

// Raises the slimes' INT while INTBuffer holds.
class ManaAmpl : public Skill {
public:
    gg::Ref<gg::GameObject> GateWayOB;  // not read
    gg::Ref<gg::GameObject> SKillDB;    // carries SkillDatabase
    float OriginalIntIncrease = 0;
    float IntIncrease = 0;
    void UseSkill() override;
};

// Raises the slimes' STR while STRBuffer holds.
class Strengthen : public Skill {
public:
    gg::Ref<gg::GameObject> GateWayOB;  // not read
    gg::Ref<gg::GameObject> SKillDB;    // carries SkillDatabase
    float OriginalSTR = 0;
    float STRIncrease = 0;
    void UseSkill() override;
};

// Multiplies the castle's DEF and RIS by ArmRe while ShieldBuffer holds.
class MagicS : public Skill {
public:
    gg::Ref<gg::GameObject> GateWayOB;  // not read
    gg::Ref<gg::GameObject> SkillDBS;   // carries SkillDatabase
    gg::Ref<gg::GameObject> Effect;     // the shield drawn over the castle
    float ArmReOri = 1;
    float ArmRe = 1;  // DEF and RIS factor while the shield runs
    void UseSkill() override;
};

// Shown and priced like the others; nothing in play reads its value.
class Focus : public Skill {
public:
    gg::Ref<gg::GameObject> SlimeDB;  // not read
    float CriticalChanceOri = 0;
    float CriticalChance = 0;
};

// Shown and priced like the others; nothing in play reads its value.
class Haist : public Skill {
public:
    gg::Ref<gg::GameObject> SlimeDB;  // not read
    float AttackSpeedOri = 0;
    float AttackSpeed = 0;
};

// A leftover kind that is never in the skill list.
class MagicShield : public Skill {
public:
    void UseSkill() override { Price = 10000; }
};

// Price and MP cost at a level: OriginalPrice × (1 + round(1.3^L)), saturating instead of
// overflowing; base + base × (L − 1) / 5 truncated, so level 0 costs a little less than the base.
std::int64_t SkillPriceAt(std::int64_t originalPrice, int level);
std::int32_t SkillManaAt(std::int32_t manaConOriginal, int level);

// Holds the seven castle skills, their costs and cooldowns, and the buffs running.
class SkillDatabase : public gg::BehaviourOf<SkillDatabase> {
public:
    int Gate = 0;                  // not read
    gg::Ref<gg::GameObject> TT;    // not read
    MagicS MagicShildS;
    MultiShot MultiShotS;
    Repairing RepairS;
    Haist HaistS;
    ManaAmpl ManaAmplS;
    Strengthen StrengthenS;
    Focus FocusS;
    static inline std::vector<float> TimeForSKillNow;  // not read
    // The seven skills above, in the fixed order; they point into this behaviour, so a copy
    // points into its own members.
    std::vector<Skill*> SkillDB;
    static inline bool STRBuffer = false;
    static inline bool INTBuffer = false;
    static inline bool ShieldBuffer = false;
    gg::Ref<gg::GameObject> GateWayOB;  // not read

    static constexpr int kSkillCount = 7;

    SkillDatabase() { BuildSkillList(); }
    SkillDatabase(const SkillDatabase& o);

    void Awake() override;
    void Start() override;
    // Price, MP cost, cooldown, the kinds' values and the description texts from the levels.
    void Update() override;

    void SetFalseINT() { INTBuffer = false; }
    void SetFalseSTR() { STRBuffer = false; }
    void SetFalseShield() { ShieldBuffer = false; }

    // The levels of a new game: only the first skill is learned.
    void SetNewGameLevels();

    static void ResetStatics() {
        STRBuffer = false;
        INTBuffer = false;
        ShieldBuffer = false;
        TimeForSKillNow.clear();
    }

private:
    void BuildSkillList();

private:
    void Describe();
    std::vector<double> describedFor_;  // the numbers the descriptions were last written from
};
