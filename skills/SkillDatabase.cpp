/*
 * Works out the seven skills' current numbers from their base values and levels, and carries out
 * the effects of those that are cast. SkillDatabase::Update derives price, mana cost, cooldown and
 * strength every frame, then has Describe rewrite the texts if a number changed. The UseSkill
 * methods either act at once on slimes or castle, or raise a static buff flag and schedule its end
 * on the database. SkillDB is a list of pointers to the object's own skill members, so it must be
 * built before anything loops over it.
 */
#include "skills/SkillDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle/GateWayHP.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

std::string F(float v) { return FormatGeneral(v); }
std::string I(std::int64_t v) { return FormatDecimal(v); }
std::string N(float v) { return FormatDecimal(RoundToInt(v)); }
// A percentage made from a float factor ((1.3f - 1) * 100 is 30.000001): two decimals are as
// many as any rule gives, and the float's last digits never show.
std::string P(float v) { return FormatFixed(v, 2); }

SkillDatabase* DatabaseOn(const Ref<GameObject>& link) { return link ? link->GetComponent<SkillDatabase>() : nullptr; }

// Levels come from the save file; keep the arithmetic defined whatever it holds.
std::int32_t ClampToInt(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// The base price plus the base times 1.3 to the power of the level, with that power rounded to a
// whole number first. For a base of 100, level 1 gives 1.3, rounded to 1, so 200; level 3 gives
// 2.197, rounded to 2, so 300; level 5 gives 3.71, rounded to 4, so 500. Neighbouring low levels
// can thus cost the same.
std::int64_t SkillPriceAt(std::int64_t originalPrice, int level) {
    const std::int64_t r = RoundToLong(std::pow(1.3, double(level)));
    std::int64_t extra = 0, price = 0;
    // The built-ins report overflow instead of wrapping. The price then stays at the 64-bit limit
    // on the side of the base price's sign, so a huge level cannot turn a price negative.
    if (__builtin_mul_overflow(originalPrice, r, &extra) || __builtin_add_overflow(originalPrice, extra, &price))
        return originalPrice < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return price;
}

// Adds a fifth of the base cost per level above 1, in whole numbers: base 12 at level 3 is 12 + 24
// / 5 = 16. Level 0 falls below the base, as 12 + (-12) / 5 = 10, because the division cuts toward
// zero. The product of two 32-bit values fits in 64 bits, so only the result needs clamping.
std::int32_t SkillManaAt(std::int32_t manaConOriginal, int level) {
    const std::int64_t base = manaConOriginal;
    return ClampToInt(base + base * (std::int64_t(level) - 1) / 5);
}

// ---- effects

void MultiShot::UseSkill() {
    // Only marks the slimes standing on the castle; the number of shots is not applied here.
    // Places without a slime, and slimes without a state, are passed over.
    auto* places = SlimeDB ? SlimeDB->GetComponent<SlimeInventoryCopy>() : nullptr;
    if (!places) return;
    for (int i = 0; i < CastlePlaceCount; ++i)
        if (GameObject* slime = SlimeOnPlace(places->SlimeList1, i))
            if (auto* st = slime->GetComponent<SlimeState>(); st && st->slimeState) st->slimeState->Sprafe = true;
}

void Repairing::UseSkill() {
    auto* castle = GateWayS ? GateWayS->GetComponent<GateWayHP>() : nullptr;
    if (!castle) return;
    // Percentage is a fraction of the maximum, not of what is missing: with a maximum of 1000 and
    // 0.25, a castle at 900 goes to 1150 and is cut back to 1000.
    castle->GateWayHPNow += castle->GateWayHpMax * Percentage;
    if (castle->GateWayHPNow > castle->GateWayHpMax) castle->GateWayHPNow = castle->GateWayHpMax;
}

// A buff whose end cannot be scheduled is not started: it would never end.
void ManaAmpl::UseSkill() {
    SkillDatabase* db = DatabaseOn(SKillDB);
    if (!db) return;
    // The flag is static, so it can be read without the database object; only the timer needs an
    // instance to run on.
    SkillDatabase::INTBuffer = true;
    db->Invoke("SetFalseINT", Duration, [db] { db->SetFalseINT(); });
}

void Strengthen::UseSkill() {
    SkillDatabase* db = DatabaseOn(SKillDB);
    if (!db) return;
    SkillDatabase::STRBuffer = true;
    db->Invoke("SetFalseSTR", Duration, [db] { db->SetFalseSTR(); });
}

void MagicS::UseSkill() {
    SkillDatabase* db = DatabaseOn(SkillDBS);
    if (!db) return;
    // The flag goes up before the effect is shown, because the effect hides itself when the shield
    // buff is over.
    SkillDatabase::ShieldBuffer = true;
    if (Effect) Effect->SetActive(true);
    db->Invoke("SetFalseShield", Duration, [db] { db->SetFalseShield(); });
}

// ---- the database

SkillDatabase::SkillDatabase(const SkillDatabase& o)
    : BehaviourOf<SkillDatabase>(o),
      Gate(o.Gate),
      TT(o.TT),
      MagicShildS(o.MagicShildS),
      MultiShotS(o.MultiShotS),
      RepairS(o.RepairS),
      HaistS(o.HaistS),
      ManaAmplS(o.ManaAmplS),
      StrengthenS(o.StrengthenS),
      FocusS(o.FocusS),
      GateWayOB(o.GateWayOB) {
    // The list is not copied: its pointers would lead to the skills of the source object. It is
    // rebuilt to point at this object's own members.
    BuildSkillList();
}

void SkillDatabase::BuildSkillList() {
    // Runs on copying and again in Awake, so the list is emptied first to avoid duplicates. The
    // order below is the order of the skill bar's buttons; changing it makes buttons use other
    // skills.
    SkillDB.clear();
    SkillDB.push_back(&MultiShotS);
    SkillDB.push_back(&RepairS);
    SkillDB.push_back(&ManaAmplS);
    SkillDB.push_back(&StrengthenS);
    SkillDB.push_back(&MagicShildS);
    SkillDB.push_back(&FocusS);
    SkillDB.push_back(&HaistS);
}

void SkillDatabase::Awake() {
    BuildSkillList();
    // The timed buffs schedule their end on this behaviour.
    GameObject* self = &gameObject();
    // Only empty links are filled, so a link set beforehand is kept.
    if (!ManaAmplS.SKillDB) ManaAmplS.SKillDB = self;
    if (!StrengthenS.SKillDB) StrengthenS.SKillDB = self;
    if (!MagicShildS.SkillDBS) MagicShildS.SkillDBS = self;
}

void SkillDatabase::Start() {
    Scene* s = gameObject().scene();
    if (!s) return;
    if (!MultiShotS.SlimeDB) MultiShotS.SlimeDB = s->Find("CasUICOPY");
    if (!RepairS.GateWayS) RepairS.GateWayS = s->Find("GateWayMain");
}

void SkillDatabase::SetNewGameLevels() {
    // Walks SkillDB, so the list has to be built before this is called. Skills at level 0 count as
    // not learned, which leaves one skill usable at the start.
    for (Skill* sk : SkillDB) sk->SkillLevel = 0;
    MultiShotS.SkillLevel = 1;
}

// The derived values are recomputed from the originals each time, never added to. A level change
// therefore takes effect at the next update, and a value written directly to a derived field is
// overwritten.
void SkillDatabase::Update() {
    for (Skill* sk : SkillDB) {
        sk->Price = SkillPriceAt(sk->OriginalPrice, sk->SkillLevel);
        sk->ManaConsumption = SkillManaAt(sk->ManaConOriginal, sk->SkillLevel);
        sk->CoolDown = sk->CoolDownOriginal;
    }

    {
        MultiShot& k = MultiShotS;
        // One more shot every second level, by whole division: levels 1 and 2 give 2 shots, levels
        // 3 and 4 give 3. Widening first keeps the + 1 from overflowing at the largest level.
        k.NumberOfShot = ClampToInt((std::int64_t(k.SkillLevel) + 1) / 2 + 1);
    }
    {
        Repairing& k = RepairS;
        k.Percentage = k.OriginalPercentage + float(k.SkillLevel) * 0.01f;
    }
    {
        ManaAmpl& k = ManaAmplS;
        // A factor, not a bonus: an original of 1 at level 3 becomes 1.3, which Describe shows as
        // 30 %. STRIncrease and ArmRe work the same way.
        k.IntIncrease = k.OriginalIntIncrease + float(k.SkillLevel) * 0.1f;
    }
    {
        Strengthen& k = StrengthenS;
        k.STRIncrease = k.OriginalSTR + float(k.SkillLevel) * 0.1f;
    }
    {
        MagicS& k = MagicShildS;
        k.ArmRe = k.ArmReOri + float(k.SkillLevel) * 0.2f;
    }
    {
        Focus& k = FocusS;
        k.CriticalChance = k.CriticalChanceOri + float(k.SkillLevel) * 0.01f;
    }
    {
        Haist& k = HaistS;
        k.AttackSpeed = k.AttackSpeedOri + float(k.SkillLevel) * 0.02f;
    }
    // The descriptions are texts of these numbers: rebuilt only when one of them has changed.
    std::vector<double> key;
    // Seven skills with four numbers each, plus seven strengths, make 35 entries, so the reserve
    // avoids growing the vector.
    key.reserve(48);
    for (Skill* sk : SkillDB) key.insert(key.end(), {double(sk->SkillLevel), double(sk->CoolDown), double(sk->ManaConsumption), double(sk->Duration)});
    key.insert(key.end(), {double(MultiShotS.NumberOfShot), double(RepairS.Percentage), double(ManaAmplS.IntIncrease), double(StrengthenS.STRIncrease),
                           double(MagicShildS.ArmRe), double(FocusS.CriticalChance), double(HaistS.AttackSpeed)});
    // Exact comparison is enough, since unchanged inputs give the same results again. The stored
    // key starts empty, so the first update always writes the texts.
    if (key == describedFor_) return;
    describedFor_ = std::move(key);
    Describe();
}

// Every number used in these texts must also be in Update's key, or the text goes stale when that
// number changes.
void SkillDatabase::Describe() {
    {
        MultiShot& k = MultiShotS;
        k.Description = I(k.NumberOfShot) + " Shots fired sequentially\nCool Down:  " + F(k.CoolDown) + "s\nMP:  " + I(k.ManaConsumption);
    }
    {
        Repairing& k = RepairS;
        k.Description = "Restoring " + P(k.Percentage * 100) + "% of HP\nCool Down:  " + F(k.CoolDown) + "s\nMP:  " + I(k.ManaConsumption);
    }
    {
        ManaAmpl& k = ManaAmplS;
        k.Description = "INT + " + P((k.IntIncrease - 1) * 100) + " %\nDuration:  " + F(k.Duration) + "s\nCool Down:  " + F(k.CoolDown) +
                        "s\nMP:  " + I(k.ManaConsumption);
    }
    {
        Strengthen& k = StrengthenS;
        k.Description = "STR + " + P((k.STRIncrease - 1) * 100) + " %\nDuration:  " + F(k.Duration) + "s\nCool Down:  " + F(k.CoolDown) +
                        "s\nMP:  " + I(k.ManaConsumption);
    }
    {
        MagicS& k = MagicShildS;
        // Rounded to a whole percent, so a factor of 1.4 reads 40 without float remainders.
        // Defence and resistance share the one value.
        const std::string pct = N((k.ArmRe - 1) * 100);
        k.Description = "Physical DEF + " + pct + " %\nResistance + " + pct + " %\nDuration:  " + N(k.Duration) + "s\nCool Down:  " +
                        N(k.CoolDown) + "s\nMP:  " + I(k.ManaConsumption);
    }
    {
        Focus& k = FocusS;
        // The chance is a fraction rather than a factor, so no 1 is taken off: 0.05 reads 5 %.
        // Attack speed below is treated alike.
        k.Description = "Crit Rate + " + P(k.CriticalChance * 100) + " %\n";
    }
    {
        Haist& k = HaistS;
        const std::string pct = P(k.AttackSpeed * 100);
        k.Description = "Attack Speed + " + pct + " %\nMovement Speed + " + pct + " %\n";
    }
}
