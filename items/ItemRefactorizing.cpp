/*
 * Derives an item's current values from its base values and level, and wipes items in place.
 * Deriving reads the level and the base fields and overwrites only results, so it can be repeated
 * after each level change without the growth piling up. Within one pass the order matters:
 * elements and attributes or attacks come first, then the totals and prices built from them.
 */
#include "items/ItemRefactorizing.h"

#include "platform/util/Rounding.h"

namespace {

// Element values grow with the square of the level and are shown as whole numbers.
float grownElement(float base, long long levelSquared) {
    return gg::RoundHalfEven(base + base * ItemRefactorizing::ElementFactor * float(levelSquared));
}

}  // namespace

Core& ItemRefactorizing::ChangingCore(Core& core) {
    const int L = core.coreLevel;
    // A level of 50000 squares to 2.5 billion, which no longer fits a 32-bit int.
    const long long L2 = static_cast<long long>(L) * L;  // whole number first, wide enough for any saved level
    core.fire = grownElement(core.Originalfire, L2);
    core.ice = grownElement(core.Originalice, L2);
    core.light = grownElement(core.Originallight, L2);
    core.dark = grownElement(core.Originaldark, L2);
    // The attributes use a fixed 0.2, whatever the element factor is tuned to.
    core.STR = core.STROri + core.STROri * float(L2) * 0.2f;
    core.DEX = core.DEXOri + core.DEXOri * float(L2) * 0.2f;
    core.INT = core.INTOri + core.INTOri * float(L2) * 0.2f;
    core.LUK = core.LUKOri + core.LUKOri * float(L2) * 0.2f;
    core.corePower = core.fire + core.ice + core.light + core.dark + core.STR + core.DEX + core.INT + core.LUK;
    core.OriginalcorePower = core.Originalfire + core.Originalice + core.Originallight + core.Originaldark + core.STROri + core.INTOri +
                             core.LUKOri + core.DEXOri;
    // One is added so that a level 0 core still has an upgrade price. With power 100 and the
    // factor 50, level 0 costs 5000 and level 1 costs 20000; the sale price is a fifth of that,
    // 1000 and 4000.
    const float next = float(L + 1);
    core.priceToUpgrade = core.corePower * PriceUpAlpha * next * next;
    core.price = gg::RoundToLong(core.priceToUpgrade / 5);
    return core;
}

Equipment& ItemRefactorizing::ChaningEQ(Equipment& eq) {
    const int L = eq.EqLevel;
    const long long L2 = static_cast<long long>(L) * L;  // whole number first, wide enough for any saved level
    eq.fire = grownElement(eq.originalfire, L2);
    eq.ice = grownElement(eq.originalice, L2);
    eq.light = grownElement(eq.originallight, L2);
    eq.dark = grownElement(eq.originaldark, L2);
    // Attack grows with both the level and its square: a base of 100 at level 2 gives 100 + 40 +
    // 20 = 160.
    eq.PhysicalAttack = eq.PhysicalAttackOrigin + eq.PhysicalAttackOrigin * float(L) * 0.2f + eq.PhysicalAttackOrigin * float(L2) * 0.05f;
    eq.MagicalAttack = eq.MagicalAttackOrigin + eq.MagicalAttackOrigin * float(L) * 0.2f + eq.MagicalAttackOrigin * float(L2) * 0.05f;
    const float next = float(L + 1);
    // Uses the values just derived, so it must follow them. An attack sum of 160 without elements
    // at level 2 costs 150 * 3 * 3 * 160 = 216000.
    eq.PriceToUpgrade =
        gg::RoundToLong(priceAlphaEQ * next * next * (eq.fire + eq.ice + eq.light + eq.dark + eq.PhysicalAttack + eq.MagicalAttack));
    // The sale price is authored and stays the same at every level.
    return eq;
}

float ItemRefactorizing::RankToNumber(std::string_view Rank) {
    if (Rank == Ranks::D) return 1;
    if (Rank == Ranks::C) return 2;
    if (Rank == Ranks::B) return 3;
    if (Rank == Ranks::A) return 5;
    if (Rank == Ranks::S) return 10;
    // An unknown rank counts like D, so a price multiplied by this factor does not fall to zero.
    return 1;
}

// The base values are cleared along with the derived ones; otherwise the next ChangingCore would
// bring the old numbers back. The record itself stays, so whoever holds it sees the emptied item.
void EmptyCore(Core& c) {
    c.coreID = c.coreLevel = 0;
    c.corePower = c.OriginalcorePower = 0;
    c.price = 0;
    c.priceToUpgrade = 0;
    c.fire = c.ice = c.light = c.dark = 0;
    c.Originalfire = c.Originalice = c.Originallight = c.Originaldark = 0;
    c.STR = c.INT = c.DEX = c.LUK = 0;
    c.STROri = c.INTOri = c.DEXOri = c.LUKOri = 0;
    c.coreName.clear();
    c.coreRank.clear();
    c.CoreDescription.clear();
    c.itemImage = nullptr;
}

// Both origin attacks and the original elements go too, for the same reason: ChaningEQ then
// derives zeros again.
void EmptyEquipment(Equipment& e) {
    e.EquipmentID = e.EqLevel = 0;
    e.AttackPoint = e.CriticalPoint = e.WorkingPoint = e.MovementSpeed = 0;
    e.Price = e.PriceToUpgrade = 0;
    e.PhysicalAttack = e.PhysicalAttackOrigin = e.MagicalAttack = e.MagicalAttackOrigin = 0;
    e.fire = e.ice = e.light = e.dark = 0;
    e.originalfire = e.originalice = e.originallight = e.originaldark = 0;
    e.EquipmentName.clear();
    e.EquipmentRank.clear();
    e.Description.clear();
    e.typeOfEQ.clear();
    e.typeOfAttack.clear();
    e.EquipmentImage = nullptr;
}
