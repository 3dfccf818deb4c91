/*
 * Checks how one hit turns slime and enemy stats into lost HP and floating damage numbers. A table
 * of cases sends one hit each through InstantDamage::Damaged, then compares the HP, the texts, the
 * pool and the position. Separate tests cover a hit without a slime, empty number pools, the
 * critical roll and the life of a number. Numbers move from their pool to the store's Shown child
 * and back, so the tests look there to see what was displayed.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/battle/ShotScene.h"

using namespace gg;
using namespace shottest;

namespace {

struct DamageCase {
    // Becomes the suffix of the generated test name, so gtest needs it to be unique and free of
    // spaces and punctuation.
    const char* name;
    float attack, critical, armor;
    int element;  // the slime's TypeOfElement
    float slimeFire, enemyFire;
    // Loss from both parts together: the Fire row expects 100 plain + 30 elemental = 130.
    float hpLost;
    const char* plainText;
    const char* elementText;  // nullptr: no elemental number
};

struct Hits : ::testing::TestWithParam<DamageCase> {};

TEST_P(Hits, DealAndShowTheirDamage) {
    const DamageCase& c = GetParam();
    ShotScene range;
    // A case makes a single hit, so one number in each pool is enough. Each number remembers its
    // pool, which lets the test tell where it came from after it has moved to Shown.
    for (int p = 0; p < 5; ++p) {
        GameObject* pool = range.store->child(p);
        GameObject* n = range.scene.CreateObject("Number", pool);
        n->AddComponent<Text>();
        n->AddComponent<DamageNotification>()->OriginalParent = pool;
        n->SetActive(false);
    }
    SlimeState* slime = range.addSlime(0, "Physical", c.element);
    slime->slimeState->AttackPoint = c.attack;
    slime->slimeState->CriticalPoint = c.critical;
    slime->slimeState->Fire = c.slimeFire;
    slime->slimeState->Ice = slime->slimeState->Light = slime->slimeState->Dark = 500;  // never read for fire or none
    // 1000 HP is far above the largest loss in the table, 160, so the floor at 0 cannot hide a
    // wrong result.
    EnemyState* enemy = range.addEnemy({5, 0}, 1000, c.armor);
    enemy->enemystate->EnemyFire = c.enemyFire;
    range.scene.Finish();
    range.frames(1);

    auto* dmg = enemy->gameObject().child(1)->child(0)->GetComponent<InstantDamage>();
    // Called directly, so no shot has to fly or collide for the hit to count.
    dmg->Damaged(&slime->gameObject());
    EXPECT_FLOAT_EQ(1000 - enemy->enemystate->EnemyNowHP, c.hpLost);
    GameObject* shown = range.store->child(DamageStore::Shown);
    ASSERT_GE(shown->childCount(), 1);
    // The plain number is expected first and the elemental one second; the checks below rely on
    // that order.
    GameObject* plain = shown->child(0);
    EXPECT_EQ(plain->GetComponent<Text>()->text, c.plainText);
    Vec3 p = plain->position();
    // The enemy stands at x = 5 and the number may appear up to 1.4 to its right, hence a range
    // instead of one value.
    EXPECT_GE(p.x, 5 - 1e-4f);
    EXPECT_LE(p.x, 6.4f + 1e-4f);
    if (!c.elementText) {
        EXPECT_EQ(shown->childCount(), 1) << "no elemental number";
        return;
    }
    ASSERT_EQ(shown->childCount(), 2);
    GameObject* el = shown->child(1);
    EXPECT_EQ(el->GetComponent<Text>()->text, c.elementText);
    EXPECT_EQ(el->GetComponent<DamageNotification>()->OriginalParent.get(), range.store->child(c.element)) << "from its element's pool";
    // Compared with the plain number instead of the enemy, so it holds wherever in the range that
    // number landed: same x, half a unit higher.
    EXPECT_NEAR(el->position().y - p.y, 0.5f, 1e-4f);
    EXPECT_NEAR(el->position().x, p.x, 1e-4f);
}

// Plain damage is attack minus armour, at least 1, and a critical doubles it after that floor: 30
// - 50 gives 1, or 2 when critical. Rounding touches only the text: 12.5 HP are lost while "12" is
// shown. Elemental damage is slime fire minus enemy fire: 40 - 10 = 30. At 40 - 45 nothing is
// added, and at 11 - 10 the 1 point is still dealt although the text reads "Resisted".
INSTANTIATE_TEST_SUITE_P(Table, Hits,
                         ::testing::Values(DamageCase{"ArmourAboveAttack", 30, 0, 50, 0, 0, 0, 1, "1", nullptr},
                                           DamageCase{"ArmourAboveAttackCritical", 30, 1, 50, 0, 0, 0, 2, "2", nullptr},
                                           DamageCase{"Plain", 100, 0, 20, 0, 0, 0, 80, "80", nullptr},
                                           DamageCase{"PlainCritical", 100, 1, 20, 0, 0, 0, 160, "160", nullptr},
                                           DamageCase{"HalfGoesToEven", 12.5f, 0, 0, 0, 0, 0, 12.5f, "12", nullptr},
                                           DamageCase{"Fire", 100, 0, 0, 1, 40, 10, 130, "100", "30"},
                                           DamageCase{"FireResisted", 100, 0, 0, 1, 40, 45, 100, "100", "Resisted"},
                                           DamageCase{"ElementalOfExactlyOne", 100, 0, 0, 1, 11, 10, 101, "100", "Resisted"},
                                           DamageCase{"TiedElementsNeverElemental", 100, 0, 0, 0, 900, 0, 100, "100", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitFailures, MissingSlimeDoesNothingAndEmptyPoolsStillDamage) {
    ShotScene range;
    SlimeState* slime = range.addSlime(0, "Physical", 1);
    slime->slimeState->AttackPoint = 50;
    slime->slimeState->Fire = 20;
    EnemyState* enemy = range.addEnemy({5, 0}, 40, 0);
    range.scene.Finish();
    auto* dmg = enemy->gameObject().child(1)->child(0)->GetComponent<InstantDamage>();
    dmg->Damaged(nullptr);
    // Takes the same null hit through the frame update, which must also clear the switch again.
    dmg->Switch = true;  // the test switch: a hit without a slime
    range.frames(3);
    EXPECT_FALSE(dmg->Switch);
    EXPECT_EQ(enemy->enemystate->EnemyNowHP, 40);
    dmg->Damaged(&slime->gameObject());  // 50 plain + 10 fire, no numbers to show
    EXPECT_EQ(enemy->enemystate->EnemyNowHP, 0) << "never below 0";
    // A further hit on an enemy already at 0 must leave it there.
    dmg->Damaged(&slime->gameObject());
    EXPECT_EQ(enemy->enemystate->EnemyNowHP, 0);
    EXPECT_EQ(range.store->child(DamageStore::Shown)->childCount(), 0);
}

TEST(HitRolls, AnyPositiveCriticalPointGivesAtLeastOnePercent) {
    struct Case { float critical; int critsOutOf100; };
    const Case cases[] = {{0, 0}, {0.002f, 1}, {0.01f, 1}, {0.015f, 2}, {0.5f, 50}, {1, 100}};
    for (const Case& c : cases) {
        int n = 0;
        // Trying all 100 rolls, 0 to 99, makes the count exact instead of statistical. Part
        // percents count upwards: 0.2 percent gives 1 critical and 1.5 percent gives 2.
        for (int k = 0; k < 100; ++k) n += InstantDamage::IsCritical(k, c.critical);
        EXPECT_EQ(n, c.critsOutOf100) << c.critical;
    }
}

TEST(DamageNumbers, RiseFadeAndComeBackOpaqueAfterOneSecond) {
    ShotScene range;
    GameObject* pool = range.store->child(0);
    GameObject* n = range.scene.CreateObject("Number", pool);
    auto* text = n->AddComponent<Text>();
    n->AddComponent<DamageNotification>()->OriginalParent = pool;
    n->SetActive(false);
    range.scene.Finish();
    // The same object is used three times, so anything left from one use, such as a faded colour,
    // shows up in the next.
    for (int use = 0; use < 3; ++use) {
        n->SetActive(true);
        n->SetParent(range.store->child(DamageStore::Shown));
        n->SetPosition(Vec3{0, 0, 0});
        range.seconds(0.5);
        EXPECT_GT(n->position().y, 0.2f);
        EXPECT_LT(text->color.a, 0.8f) << "use " << use;
        // Brings the total to 1.1 s, just past the one second a number lives.
        range.seconds(0.6);
        EXPECT_FALSE(n->activeSelf());
        EXPECT_EQ(n->parent(), pool);
        EXPECT_EQ(text->color.a, 1) << "opaque for its next use, however often it is used";
    }
}

}  // namespace
