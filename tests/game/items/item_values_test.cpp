/*
 * Checks how an item's working values are derived from its base values and level, for cores and
 * for equipment, and how a rank becomes a number. Each item row derives twice on the same object
 * and compares the results both times, which shows that a derivation does not build on its own
 * earlier output.
 */
#include <gtest/gtest.h>

#include <string>

#include "items/ItemRefactorizing.h"

namespace {

TEST(ItemValues, CoresFollowTheirBaseValuesAndLevel) {
    struct Case {
        const char* what;
        float fire, ice, str, dex;
        int level;
        float expFire, expIce, expStr, expDex, expPower, expOriginalPower, expPriceToUpgrade;
        long long expPrice;
    };
    // Worked through for level 2: fire is 10 * (1 + 0.2 * 4) = 18 and strength 5 * 1.8 = 9, so the
    // power is 27. The prices multiply that by (level + 1) squared, here 9, and by 50 for the
    // upgrade or 10 for the price: 12150 and 2430. Halves round to the even number, and the power
    // adds up elements already rounded.
    const Case cases[] = {
        {"level 0", 10, 0, 5, 0, 0, 10, 0, 5, 0, 15, 15, 750, 150},
        {"level 2: elements by the factor, attributes by 0.2, both on the square", 10, 0, 5, 0, 2, 18, 0, 9, 0, 27, 15, 27 * 50 * 9, 2430},
        {"an element of exactly 2.5 rounds to 2", 2.5f, 0, 0, 0, 0, 2, 0, 0, 0, 2, 2.5f, 100, 20},
        {"an element of exactly 3.5 rounds to 4", 0, 3.5f, 0, 0, 0, 0, 4, 0, 0, 4, 3.5f, 200, 40},
        {"attributes are not rounded; a price of 2.5 rounds to 2", 0, 0, 0.25f, 0, 0, 0, 0, 0.25f, 0, 0.25f, 0.25f, 12.5f, 2},
        {"... and 7.5 to 8", 0, 0, 0, 0.75f, 0, 0, 0, 0, 0.75f, 0.75f, 0.75f, 37.5f, 8},
        {"a high level", 1, 0, 1, 0, 10, 21, 0, 21, 0, 42, 2, 42.f * 50 * 121, 50820},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core core;
        core.Originalfire = c.fire, core.Originalice = c.ice, core.STROri = c.str, core.DEXOri = c.dex, core.coreLevel = c.level;
        // Working from the results instead would take fire from 18 to 32.4 on the second pass.
        for (int pass = 0; pass < 2; ++pass) {  // deriving again changes nothing
            Core& out = ItemRefactorizing::ChangingCore(core);
            EXPECT_EQ(&out, &core) << "in place";
            EXPECT_FLOAT_EQ(core.fire, c.expFire);
            EXPECT_FLOAT_EQ(core.ice, c.expIce);
            EXPECT_FLOAT_EQ(core.STR, c.expStr);
            EXPECT_FLOAT_EQ(core.DEX, c.expDex);
            EXPECT_FLOAT_EQ(core.corePower, c.expPower);
            EXPECT_FLOAT_EQ(core.OriginalcorePower, c.expOriginalPower);
            EXPECT_FLOAT_EQ(core.priceToUpgrade, c.expPriceToUpgrade);
            EXPECT_EQ(core.price, c.expPrice);
        }
    }
}

TEST(ItemValues, EquipmentFollowsItsBaseValuesAndLevelButKeepsItsPrice) {
    struct Case {
        const char* what;
        float physical, magical, fire;
        int level;
        float expPhysical, expMagical, expFire;
        long long expUpgrade;
    };
    // An attack grows to base * (1 + 0.2 * level + 0.05 * level squared): a base of 5 at level 7
    // gives 5 + 7 + 12.25 = 24.25. The upgrade price is 150 times the total times (level + 1)
    // squared, here 150 * 24.25 * 64 = 232800.
    const Case cases[] = {
        {"level 0", 10, 0, 0, 0, 10, 0, 0, 1500},
        {"level 3 physical: 10 + 6 + 4.5", 10, 0, 0, 3, 20.5f, 0, 0, 49200},
        {"level 3 magical", 0, 10, 0, 3, 0, 20.5f, 0, 49200},
        {"elements grow on the square and count in the upgrade price", 0, 0, 10, 1, 0, 0, 12, 150 * 4 * 12},
        {"the starter staff at level 7", 0, 5, 0, 7, 0, 24.25f, 0, 232800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equipment eq;
        eq.PhysicalAttackOrigin = c.physical, eq.MagicalAttackOrigin = c.magical, eq.originalfire = c.fire, eq.EqLevel = c.level;
        // Values the derivation has to leave alone, whatever the level.
        eq.Price = 777, eq.CriticalPoint = 0.1f, eq.WorkingPoint = 2, eq.MovementSpeed = 1, eq.AttackPoint = 3;
        for (int pass = 0; pass < 2; ++pass) {
            ItemRefactorizing::ChaningEQ(eq);
            EXPECT_FLOAT_EQ(eq.PhysicalAttack, c.expPhysical);
            EXPECT_FLOAT_EQ(eq.MagicalAttack, c.expMagical);
            EXPECT_FLOAT_EQ(eq.fire, c.expFire);
            EXPECT_EQ(eq.PriceToUpgrade, c.expUpgrade);
        }
        EXPECT_EQ(eq.Price, 777) << "the sale price is the authored one at every level";
        EXPECT_FLOAT_EQ(eq.CriticalPoint, 0.1f);
        EXPECT_FLOAT_EQ(eq.WorkingPoint, 2);
        EXPECT_FLOAT_EQ(eq.MovementSpeed, 1);
        EXPECT_FLOAT_EQ(eq.AttackPoint, 3);
    }
}

TEST(ItemValues, RankNumbersComparedExactly) {
    struct Case { std::string rank; float number; };
    // A rank that matches none of the five, because of case, length or a trailing space, counts as
    // 1, the same as D.
    const Case cases[] = {{"D", 1}, {"C", 2}, {"B", 3}, {"A", 5}, {"S", 10}, {"SS", 1}, {"", 1}, {"s", 1}, {"A ", 1}};
    for (const Case& c : cases) EXPECT_EQ(ItemRefactorizing::RankToNumber(c.rank), c.number) << '"' << c.rank << '"';
}

}  // namespace
