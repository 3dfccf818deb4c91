/*
 * Applies one slime hit to an enemy and shows the result as floating numbers. Damaged reads the
 * shooter's and the enemy's records, takes plain and then elemental damage off the enemy's HP, and
 * fetches a pooled number object for each part. Taking a number moves it from its pool to the
 * holder of shown numbers; DamageNotification lets it rise and fade, then puts it back. HP stops
 * at exactly 0, the value the enemy code tests for death.
 */
#include "battle/Damage.h"

#include "battle/EnemyBehaviours.h"
#include "platform/core/Graphics.h"
#include "platform/util/Format.h"
#include "platform/util/Rounding.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {
// Level 0 is the object itself, 1 its parent. A chain that ends early gives null, not the topmost
// object.
GameObject* ancestor(GameObject* o, int levels) {
    for (int i = 0; i < levels && o; ++i) o = o->parent();
    return o;
}
}  // namespace

void InstantDamage::Start() {
    if (!DamStoreInstParents)
        if (GameObject* up = ancestor(&gameObject(), 4)) DamStoreInstParents = up->child(5);
    if (!DamStoreInstUsedParents && DamStoreInstParents) DamStoreInstUsedParents = DamStoreInstParents->child(DamageStore::Shown);
}

void InstantDamage::FixedUpdate() {
    if (!Switch) return;
    Switch = false;
    Damaged(nullptr);
}

// Armour can't cancel a hit completely: attack 30 against armour 50 gives -20, which becomes 1.
float InstantDamage::DamageCalculation(const Slime& S, const Enemy& E) {
    float d = S.AttackPoint - E.EnemyArmor;
    return d < 1 ? 1.0f : d;
}

// Each point of difference is worth 1% of the attack: attack 200 with fire 30 against 10 gives 20
// * 2 = 40. The result is negative when the enemy's value is higher.
float InstantDamage::DamageCalculationElement(const Slime& S, int Type, const Enemy& E) {
    float s = 0, e = 0;
    switch (Type) {
        case Elements::Fire: s = S.Fire; e = E.EnemyFire; break;
        case Elements::Ice: s = S.Ice; e = E.EnemyIce; break;
        case Elements::Light: s = S.Light; e = E.EnemyLight; break;
        case Elements::Dark: s = S.Dark; e = E.EnemyDark; break;
        default: return 0;
    }
    return (s - e) * (S.AttackPoint * 0.01f);
}

std::string InstantDamage::ElementalText(float elementalPoint) {
    return elementalPoint > 1 ? FormatDecimal(RoundToLong(elementalPoint)) : std::string("Resisted");
}

GameObject* InstantDamage::takeNumber(int pool, Vec3 at, const std::string& text) {
    GameObject* p = DamStoreInstParents ? DamStoreInstParents->child(pool) : nullptr;
    GameObject* n = p ? p->child(0) : nullptr;
    // With its pool empty a hit still counts; it just shows no number.
    if (!n) return nullptr;
    n->SetActive(true);
    n->SetParent(DamStoreInstUsedParents.get());
    n->SetPosition(at);
    if (auto* t = n->GetComponent<Text>()) t->text = text;
    return n;
}

void InstantDamage::Damaged(const Ref<GameObject>& Origin) {
    auto* slime = Origin ? Origin->GetComponent<SlimeState>() : nullptr;
    if (!slime || !slime->slimeState) return;
    GameObject* enemyObj = ancestor(&gameObject(), 2);
    auto* es = enemyObj ? enemyObj->GetComponent<EnemyState>() : nullptr;
    if (!es || !es->enemystate) return;

    // A critical point of 0.25 makes draws 0 to 24 critical, a quarter of the hits.
    CriticalHit = IsCritical(r.Range(0, 100), slime->slimeState->CriticalPoint);
    OriS = slime->slimeState;
    OriE = es->enemystate;
    Enemy& E = *OriE;

    DamagePoint = DamageCalculation(*OriS, E);
    if (CriticalHit) {
        DamagePoint *= 2;
        CriticalHit = false;
    }
    E.EnemyNowHP = E.EnemyNowHP - DamagePoint < 0 ? 0 : E.EnemyNowHP - DamagePoint;

    int a = r.RangeInclusive(0, 14), b = r.RangeInclusive(0, 14);
    RanVec = {float(a) * 0.1f, float(b) * 0.1f, 0};
    Vec3 base = gameObject().parent() ? gameObject().parent()->position() : gameObject().position();
    Vec3 at = base + RanVec;
    Instant = takeNumber(DamageStore::Plain, at, FormatDecimal(RoundToLong(DamagePoint)));

    int type = slime->TypeOfElement;
    if (type == Elements::None) return;
    ElementalPoint = DamageCalculationElement(*OriS, type, E);
    // Without this, a negative value would heal the enemy: -15 becomes 0 and shows as "Resisted".
    if (ElementalPoint < 1) ElementalPoint = 0;
    E.EnemyNowHP = E.EnemyNowHP - ElementalPoint < 0 ? 0 : E.EnemyNowHP - ElementalPoint;
    // The elemental number stands half a unit above where the plain one stands, shown or not.
    Instant2 = takeNumber(type, at + Vec3{0, 0.5f, 0}, ElementalText(ElementalPoint));
}

void DamageNotification::OnEnable() {
    // A timer left from an earlier showing would hide the reused number too soon.
    CancelInvoke("SetFalseThis");
    Invoke("SetFalseThis", kShownSeconds, [this] { SetFalseThis(); });
}

void DamageNotification::FixedUpdate() {
    gameObject().SetPosition(gameObject().position() + Vec3{0, 0.01f, 0});
    if (auto* t = GetComponent<Text>()) t->color.a -= 0.01f;
}

void DamageNotification::SetFalseThis() {
    gameObject().SetParent(OriginalParent.get());
    if (auto* t = GetComponent<Text>()) t->color.a = 1;  // opaque for its next showing
    gameObject().SetActive(false);
}

void DamageNotification::DestroyThis() { gameObject().scene()->Destroy(&gameObject()); }
