/*
 * Turns a slime's record, core and equipment into the statistics used in battle and at work, and
 * keeps its aura effect, buff markers and attack gauge in step with them. SlimeState::Update
 * derives the numbers first, because the aura and element steps read what the derivation wrote.
 * Some values deliberately come from the previous frame, so the order of statements in
 * DeriveStatistics matters. SlimeAttackFillIn advances AtimeNow in the same record, which the
 * derivation compares with AtimeNeed to set AttackReady.
 */
#include "slimes/SlimeState.h"

#include <algorithm>
#include <cmath>

#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "platform/util/Rounding.h"
#include "skills/SkillDatabase.h"

using namespace gg;

namespace {

// Rank weight of the level-up price: "D" 1, "C" 2, "B" 3, "A" 5, "S" 10, anything else 1.
float RankToNumber(const std::string& rank) {
    if (rank == "S") return 10;
    if (rank == "A") return 5;
    if (rank == "B") return 3;
    if (rank == "C") return 2;
    return 1;
}

float Rounded(float v) { return RoundHalfEven(v); }

// v / (v + alpha), 0 where the denominator would not be positive (only negative attributes do that).
float Saturation(float v, float alpha) { return v + alpha > 0 ? v / (v + alpha) : 0.0f; }

// An empty slot reads as one shared default record, so the sums in DeriveStatistics need no null
// checks. It is const because all slimes share it.
const Equipment& EquipmentOrEmpty(const Record<Equipment>& r) {
    static const Equipment empty;
    return r ? *r : empty;
}
const Core& CoreOrEmpty(const Record<Core>& r) {
    static const Core empty;
    return r ? *r : empty;
}

// The buff strengths of the mana-amplify and strengthen skills, once the skill module provides
// them; until then a running buff changes nothing.
template <class DB>
float IntIncreaseOf(const DB* db) {
    // The member is looked up at compile time, which works only because DB is a template
    // parameter; in a plain function a missing member would be an error. A null database gives the
    // neutral factor 1.
    if constexpr (requires { db->ManaAmplS.IntIncrease; }) return db ? float(db->ManaAmplS.IntIncrease) : 1.0f;
    else return 1.0f;
}
template <class DB>
float StrIncreaseOf(const DB* db) {
    if constexpr (requires { db->StrengthenS.STRIncrease; }) return db ? float(db->StrengthenS.STRIncrease) : 1.0f;
    else return 1.0f;
}

// The first child not already on its way out (destroys take effect at the end of the frame).
GameObject* LiveChild(GameObject* holder) {
    if (!holder) return nullptr;
    for (int i = 0; i < holder->childCount(); ++i)
        if (GameObject* c = holder->child(i); !c->destroyed()) return c;
    return nullptr;
}

}  // namespace

void SlimeState::Start() {
    // These assignments replace values given to the fields before Start runs, so tuning has to be
    // changed here as well as in the header.
    DamageAlpha = 0.05f;
    LevelStateAlpha = 0.2f;
    MovementSpeedAlpha = 20;
    MiningAbAlpha = 100;
    AlphaForMM = 500;
    LevelPriceAlpha = 3480;
    LevelPricePowIndex = 1.1f;
    WorkTimeMax = 10;
    if (slimeState) {
        slimeState->MovementSpeed = 1;
        slimeState->WorkTimeNeed = WorkTimeMax;
    }
    if (Scene* s = gameObject().scene()) {
        SkillDBS = s->Find("SelectedSkill");
        AuraDBOB = s->Find("AuraGBHolder");
    }
}

void SlimeState::Update() {
    if (!slimeState) return;
    const SkillDatabase* db = SkillDBS ? SkillDBS->GetComponent<SkillDatabase>() : nullptr;
    const bool strBuff = SkillDatabase::STRBuffer, intBuff = SkillDatabase::INTBuffer;
    DeriveStatistics(strBuff, StrIncreaseOf(db), intBuff, IntIncreaseOf(db));
    UpdateAuraEffect();
    UpdateBuffMarkers(strBuff, intBuff);
    SetTypeOfElement();
}

void SlimeState::DeriveStatistics(bool strBuff, float strIncrease, bool intBuff, float intIncrease) {
    if (!slimeState) return;
    Slime& S = *slimeState;
    const Equipment& W = EquipmentOrEmpty(S.Weapon);
    const Equipment& A = EquipmentOrEmpty(S.Accessory);
    const Equipment& U = EquipmentOrEmpty(S.Aura);
    const Core& C = CoreOrEmpty(S.UsedCore);

    // Last frame's attack values: the launch reads AttackPoint.
    S.AttackPoint = W.typeOfAttack == "Magical" ? S.MagicalATK : S.PhysicalATK;

    if (S.Weapon) S.Weapon->IsThisDesc = false;
    if (S.Accessory) S.Accessory->IsThisDesc = false;
    if (S.Aura) S.Aura->IsThisDesc = false;
    if (S.UsedCore) S.UsedCore->IsThisDesc = true;

    AuraIndex = U.EquipmentID;
    AuraEquipped = AuraIndex != 0;

    // Charge time from last frame's speed. A speed below 1 can only come from an accessory with a
    // negative bonus; it charges like speed 1 rather than dividing by zero or going negative.
    const float speed = std::max(S.MovementSpeed, 1.0f);
    // Speed 1 gives 3 seconds, speed 2 gives 2 and speed 4 gives 1.5, approaching 1 second for
    // very fast slimes. Physical attackers need half of that. AttackType is also last frame's,
    // since it is assigned further down.
    const float charge = (speed + 2) / speed;
    S.AtimeNeed = S.AttackType == "Magical" ? charge : charge * 0.5f;

    S.AttackReady = S.AtimeNow >= S.AtimeNeed;
    S.WorkDone = S.WorkTimeNow >= S.WorkTimeNeed;

    const float level = float(S.Level);
    // A core value of 10 at level 5 gives 0.2 * 50 + 1 = 11. The added 1 keeps an attribute at 1
    // when the core slot contributes nothing.
    auto base = [&](float coreValue) { return Rounded(LevelStateAlpha * (coreValue * level) + 1); };
    S.STR = base(C.STR);
    S.INT = base(C.INT);
    S.DEX = base(C.DEX);
    S.LUK = base(C.LUK);
    // A buff recomputes the attribute from the core instead of multiplying the rounded result, so
    // the added 1 is not scaled: with a factor of 1.5 the example above becomes 16, not 16.5.
    if (intBuff) S.INT = Rounded(LevelStateAlpha * (C.INT * level) * intIncrease + 1);
    if (strBuff) S.STR = Rounded(LevelStateAlpha * (C.STR * level) * strIncrease + 1);

    // Must follow the attributes, as it reads this frame's DEX. A DEX of 500 reaches half of the
    // range, 20 * 0.5 + 1 = 11, and the part before the accessory bonus levels off towards 21.
    S.MovementSpeed = Rounded(MovementSpeedAlpha * Saturation(S.DEX, AlphaForMM) + 1 + A.MovementSpeed);
    S.MiningAbility = Rounded(MiningAbAlpha * Saturation(S.LUK, AlphaForMM) + 1 + A.WorkingPoint + W.WorkingPoint);
    // The cap of 1 is needed because equipment bonuses are added on top of the LUK share, which is
    // 0.5 at a LUK of 500.
    S.CriticalPoint = std::min(Saturation(S.LUK, AlphaForMM) + W.CriticalPoint + A.CriticalPoint + U.CriticalPoint, 1.0f);

    S.Fire = C.fire + W.fire + A.fire + U.fire;
    S.Ice = C.ice + W.ice + A.ice + U.ice;
    S.Light = C.light + W.light + A.light + U.light;
    S.Dark = C.dark + W.dark + A.dark + U.dark;

    S.AttackType = W.typeOfAttack == "Magical" ? "Magical" : "Physical";
    // The weapon counts twice, once flat and once in the STR-scaled sum. With STR 11, a weapon of
    // 20 and no other bonus: 20 + 5 + 11 + 11 * 0.05 * 20 = 47.
    S.PhysicalATK = W.PhysicalAttack + 5 + S.STR + S.STR * DamageAlpha * (A.PhysicalAttack + W.PhysicalAttack + U.PhysicalAttack);
    S.MagicalATK = W.MagicalAttack + 5 + S.INT + S.INT * DamageAlpha * (A.MagicalAttack + W.MagicalAttack + U.MagicalAttack);

    // At level 1 a "D" slime pays 1.1 * 1 * 3480 = 3828 and an "S" slime 38280; each further level
    // costs 10 percent more.
    const double price = std::pow(double(LevelPricePowIndex), double(S.Level)) * double(RankToNumber(S.SlimeRank)) * double(LevelPriceAlpha);
    S.PriceToLevelUP = RoundToLong(price);

    // Set again on every run while the item is in its slot, so clearing the flag without emptying
    // the slot does not last.
    if (S.Weapon) S.Weapon->IsItEquipped = true;
    if (S.Accessory) S.Accessory->IsItEquipped = true;
    if (S.Aura) S.Aura->IsItEquipped = true;
}

void SlimeState::SetTypeOfElement() {
    if (!slimeState) {
        TypeOfElement = 0;
        return;
    }
    const float v[4] = {slimeState->Fire, slimeState->Ice, slimeState->Light, slimeState->Dark};
    TypeOfElement = 0;
    for (int e = 0; e < 4; ++e) {
        // The comparison is strict against all three others: fire 2 and ice 5 with the rest 0
        // gives 2, while four equal values, zeros included, leave 0.
        bool highest = true;
        for (int o = 0; o < 4; ++o)
            if (o != e && !(v[e] > v[o])) highest = false;
        if (highest) {
            TypeOfElement = e + 1;
            return;
        }
    }
}

void SlimeState::UpdateAuraEffect() {
    GameObject* holder = gameObject().child(SlimeChildren::AuraHolder);
    if (!holder) return;
    GameObject* shown = LiveChild(holder);
    if (shown && AuraEquipped) {
        const GetIDAura* id = shown->GetComponent<GetIDAura>();
        // The right effect is already showing, so it is kept; anything else is destroyed below
        // before a replacement is made.
        if (id && id->ID + FirstAuraID == AuraIndex) return;
    }
    if (shown) gameObject().scene()->Destroy(shown);
    if (!AuraEquipped) return;

    const AuraHoldGameOB* auras = AuraDBOB ? AuraDBOB->GetComponent<AuraHoldGameOB>() : nullptr;
    const int index = AuraIndex - FirstAuraID;
    // An aura without an effect template shows nothing (and is looked up again next frame).
    if (!auras || index < 0 || index >= int(auras->Auras.size()) || !auras->Auras[size_t(index)]) return;
    GameObject* effect = gameObject().scene()->Instantiate(*auras->Auras[size_t(index)], gameObject().position(), 0, holder);
    const bool raised = AuraIndex == 109 || AuraIndex == 110 || AuraIndex == 111 || AuraIndex == 113;
    effect->SetLocalPosition(raised ? Vec3{0, 2, 0} : Vec3{0, 0, 0});
    auto* id = effect->GetComponent<GetIDAura>();
    if (!id) id = effect->AddComponent<GetIDAura>();
    // The check at the top of this method compares this ID on the next frame; without it the
    // effect would be destroyed and created again every frame.
    id->ID = index;
    effect->SetActive(true);
}

void SlimeState::UpdateBuffMarkers(bool strBuff, bool intBuff) {
    GameObject* markers = gameObject().child(SlimeChildren::BuffMarkers);
    if (!markers) return;
    // At most one marker shows at a time: with both buffs running the third replaces the two
    // single ones.
    const bool show[3] = {strBuff && !intBuff, intBuff && !strBuff, strBuff && intBuff};
    for (int i = 0; i < 3; ++i)
        if (GameObject* m = markers->child(i)) m->SetActive(show[i]);
}

void SlimeAttackFillIn::Update() {
    auto* state = GetComponent<SlimeState>();
    if (!state || !state->slimeState) return;
    Slime& S = *state->slimeState;
    GameObject* gauges = gameObject().child(SlimeChildren::Gauges);
    GameObject* gauge = gauges ? gauges->child(0) : nullptr;
    // The gauge is visible only for slimes on a castle place, but the charge below advances for
    // field slimes too.
    if (gauge) gauge->SetActive(S.SlimePlaceIndex != -1);

    // Leaving battle drops the charge to 0, so each battle starts uncharged. During battle the
    // time keeps growing past AtimeNeed, and nothing here resets it after an attack.
    if (StageCurrent::IsItFighting) S.AtimeNow += Time::deltaTime;
    else S.AtimeNow = 0;

    // The fill is capped at 1 because the charge can exceed the need, and a need of 0 shows a full
    // gauge instead of dividing by zero.
    if (GameObject* fill = gauge ? gauge->child(1) : nullptr)
        if (auto* img = fill->GetComponent<UIImage>())
            img->fillAmount = S.AtimeNeed > 0 ? std::min(S.AtimeNow / S.AtimeNeed, 1.0f) : 1.0f;
}
