// Reinforcing cores and equipment: the chance table and its rolls, and the whole attempt in the
// real game scene, from the status panel's worn weapon to the reinforcement panel's confirm.
#include <gtest/gtest.h>

#include <vector>

#include "economy/MoneyUnitControl.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "platform/util/Random.h"
#include "aids/ReinforcePreview.h"
#include "slimes/Reinforcement.h"
#include "slimes/SlimeState.h"
#include "tests/game/GameWorld.h"

using namespace gg;

namespace {

// A draw succeeds from some threshold upwards, so the number of wins and the first win together
// fix the whole row. For level 8, 69 wins starting at draw 31 use up every draw to 99, since 31 +
// 69 = 100, which leaves no room for a gap. Levels -4 and 400 hold the two ends: certainty below
// level 5 and an even chance from level 10 upwards.
TEST(ReinforcementRoll, ChancesFallWithTheLevelAsTheSinglePrecisionTableGives) {
    struct Case {
        int level;
        int successes;  // of the 100 draws k = 0..99
        int firstSuccess;
    } cases[] = {{-4, 100, 0}, {0, 100, 0}, {4, 100, 0}, {5, 89, 11}, {6, 85, 15}, {7, 80, 20},
                 {8, 69, 31}, {9, 60, 40}, {10, 50, 50}, {11, 50, 50}, {400, 50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The -1 stays only if no draw wins, and it matches no row of the table.
        int n = 0, first = -1;
        for (int k = 0; k < 100; ++k)
            if (MoneyUnitControl::RollSucceeds(c.level, k)) {
                ++n;
                if (first < 0) first = k;
            }
        EXPECT_EQ(n, c.successes);
        EXPECT_EQ(first, c.firstSuccess) << "every draw from here on succeeds";
    }
}

// Both runs set the same base seed before their first roll, so the forty results must agree one by
// one.
TEST(ReinforcementRoll, ASeedRepeatsTheRolls) {
    auto rolls = [] {
        Random::SetBaseSeed(11);
        std::vector<bool> out;
        for (int i = 0; i < 40; ++i) out.push_back(MoneyUnitControl::ItemUpgrade(10));
        return out;
    };
    const std::vector<bool> a = rolls(), b = rolls();
    // The base seed is static and would outlive this test, so the fixed 11 is taken back before
    // anything is checked.
    Random::SetBaseSeed(std::nullopt);
    EXPECT_EQ(a, b);
    int wins = 0;
    for (bool w : a) wins += w;
    // An unbroken run of wins or losses would also repeat perfectly, so the rolls must contain
    // both outcomes. With the seed fixed the count does not vary from run to run.
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, 40) << "level 10 is a coin toss";
}

// Drives attempts through the scene's own panels. The helpers look records and panels up again on
// each call instead of keeping them, so a test reads the state as it is after the latest frame.
struct Reinforcing : game_test::GameWorld {
    GameObject* slime = nullptr;
    SelectedItem* sel = nullptr;

    // The base class has to run first, because the lookups below need its scene.
    void SetUp() override {
        GameWorld::SetUp();
        slime = scene.Find("SlimeParent")->child(0);
        sel = SelectedItem::Find(scene);
        ASSERT_NE(sel, nullptr);
    }
    Slime& rec() { return *slime->GetComponent<SlimeState>()->slimeState; }
    GameObject* eqPanel() { return game_test::FindBelow(reinforceCanvas(), "ReinforceUI"); }
    GameObject* corePanel() { return game_test::FindBelow(reinforceCanvas(), "ReinforceCoreUI"); }
    GameObject* details(const char* name) { return game_test::FindBelow(scene.Find("DetailCanvas"), name); }
    GameObject* reinforceCanvas() { return scene.Find("ReinforceCanvas"); }
    // Texts are addressed by child position, so reordering the panel's children breaks these
    // tests. In the equipment panel 3 is the name, 4 and 5 the present and next level, 6 the
    // chance, 8 the price, 11 the confirm button and 12 the gain.
    std::string field(GameObject* panel, int i) { return text(panel->child(i)); }

    // Status panel -> worn weapon -> its details panel -> reinforce, all by taps.
    void openWeaponReinforcement() {
        // Each tap opens what the next one aims at, so the waits let a menu or panel arrive before
        // it is tapped.
        tap(slime);
        seconds(0.6);
        tap(ui("ButtonSlimeStatus"));
        seconds(0.6);
        // Child 14 of the status panel's content is the weapon slot.
        tap(ui("SlimeStatusUI")->child(0)->child(0)->child(0)->child(14));
        seconds(0.6);
        ASSERT_TRUE(EquipmentUI::SwitchEQUI);
        tap(details("EquipmentUI")->child(DetailPanel::EquipmentAction)->FindChild("ButtonReinforce"));
        seconds(0.6);
        ASSERT_TRUE(ReinforceUI::SwitchReinUI);
    }
    void confirm(GameObject* panel) {
        tap(panel->child(11));
        frames(1);
    }
};

TEST_F(Reinforcing, TheWornWeaponsPanelShowsItsLevelsChanceAndPrice) {
    rec().Weapon->EqLevel = 5;
    openWeaponReinforcement();
    GameObject* p = game_test::FindBelow(reinforceCanvas(), "ReinforceUI");
    ASSERT_TRUE(p->activeInHierarchy());
    const Equipment& w = *rec().Weapon;
    EXPECT_EQ(sel->selectedEQ.get(), rec().Weapon.get()) << "the worn record itself";
    EXPECT_EQ(p->child(2)->child(0)->GetComponent<UIImage>()->sprite, w.EquipmentImage);
    EXPECT_EQ(field(p, 3), w.EquipmentName + " (+5)");
    EXPECT_EQ(field(p, 4), "+5");
    EXPECT_EQ(field(p, 5), "+6");
    // The panel shows a rounder figure than the rolls give: at level 5, 89 of the 100 draws win.
    EXPECT_EQ(field(p, 6), "90 %");
    EXPECT_EQ(field(p, 8), MoneyUnitControl::FormatNumber(w.PriceToUpgrade));
    tap(p->child(1));
    seconds(1);
    EXPECT_FALSE(p->activeSelf()) << "cancelled, it slides away";
}

// The line under the levels tells what the next level brings; an item on which nothing grows
// (a ring kept from before every item had something to reinforce) cannot be confirmed.
TEST_F(Reinforcing, TheNextLevelsGainShowsAndAnItemThatWouldNotChangeCannotBeConfirmed) {
    openWeaponReinforcement();
    Equipment& w = *rec().Weapon;
    ASSERT_EQ(w.PhysicalAttackOrigin, 4) << "the starter sword";
    frames(1);
    EXPECT_EQ(field(eqPanel(), 12), "Physical 4 \xE2\x86\x92 5");
    EXPECT_TRUE(eqPanel()->child(11)->GetComponent<Button>()->interactable);

    // Removes the one attack value that was growing. The critical chance left behind does not
    // count as a gain, so the line changes and the button locks.
    w.PhysicalAttackOrigin = 0;
    w.CriticalPoint = 0.01f;
    frames(1);
    EXPECT_EQ(field(eqPanel(), 12), ReinforcePreview::kNothingGrows);
    EXPECT_FALSE(eqPanel()->child(11)->GetComponent<Button>()->interactable);
    PlayerInfor::Money = 1000;
    confirm(eqPanel());
    EXPECT_EQ(PlayerInfor::Money, 1000);
    EXPECT_EQ(w.EqLevel, 0);
    // Silence shows that no attempt was made at all: one that ran would announce success, failure
    // or missing money.
    EXPECT_EQ(messages(), "");
}

// At level 4 all 100 draws win, so the test needs no seed.
TEST_F(Reinforcing, BelowLevelFiveItAlwaysSucceedsAndExactMoneyLeavesNothing) {
    rec().Weapon->EqLevel = 4;
    openWeaponReinforcement();
    const std::int64_t price = rec().Weapon->PriceToUpgrade;
    // With a price of 0 the case of one coin too few would start from negative money.
    ASSERT_GT(price, 0);

    // One coin short: the attempt is refused before anything is paid or rolled.
    PlayerInfor::Money = price - 1;
    confirm(eqPanel());
    EXPECT_EQ(messages(), "Not enough money.|");
    EXPECT_EQ(PlayerInfor::Money, price - 1);
    EXPECT_EQ(rec().Weapon->EqLevel, 4);

    // With the details panel closed nothing else re-derives the weapon: the attempt does.
    tap(details("EquipmentUI")->FindChild("ButtonClose"));
    // The wait also outlasts the refusal's message, since the success is later expected to be the
    // only one.
    seconds(2.5);
    // Adding both kinds of attack makes the comparison independent of which one the weapon uses.
    const float weaponAtk = rec().Weapon->PhysicalAttack + rec().Weapon->MagicalAttack;
    const float slimeAtk = rec().AttackPoint;
    PlayerInfor::Money = price;
    confirm(eqPanel());
    EXPECT_EQ(PlayerInfor::Money, 0);
    EXPECT_EQ(rec().Weapon->EqLevel, 5);
    EXPECT_GT(rec().Weapon->PhysicalAttack + rec().Weapon->MagicalAttack, weaponAtk);
    frames(2);
    EXPECT_GT(rec().AttackPoint, slimeAtk) << "the slime hits harder from the next frames";
    EXPECT_EQ(messages(), "Reinforcement Success!|");
    EXPECT_GT(playing(game_test::kSuccessSound), 0);
    EXPECT_EQ(playing(game_test::kFailSound), 0);
    frames(1);
    EXPECT_EQ(field(eqPanel(), 4), "+5");
    EXPECT_EQ(field(eqPanel(), 6), "90 %") << "the next attempt's chance";
}

// Failure must clear the record's contents without replacing the record, so the test keeps the raw
// pointer and compares it with the slot afterwards.
TEST_F(Reinforcing, AFailureEmptiesTheWornWeaponInPlaceAndTheSlimeWeakensNextFrame) {
    rec().Weapon->EqLevel = 12;  // a coin toss each time
    openWeaponReinforcement();
    Equipment* worn = rec().Weapon.get();
    const float atkBefore = rec().PhysicalATK + rec().MagicalATK;
    bool failed = false;
    // Each win raises the level, but from level 10 on the chance stays at one half, so forty wins
    // in a row have a probability of 2 to the power of -40.
    for (int attempt = 0; attempt < 40 && !failed; ++attempt) {
        seconds(game_test::kMessagesGone);
        // Read afresh for each attempt, because a win has changed the level. Paying it out of
        // price + 100 must leave exactly 100 either way.
        const std::int64_t price = rec().Weapon->PriceToUpgrade;
        PlayerInfor::Money = price + 100;
        confirm(eqPanel());
        EXPECT_EQ(PlayerInfor::Money, 100) << "paid whether it succeeds or not";
        // An EquipmentID of 0 marks an empty record.
        failed = rec().Weapon->EquipmentID == 0;
        if (!failed) {
            EXPECT_EQ(messages(), "Reinforcement Success!|");
        }
    }
    ASSERT_TRUE(failed) << "forty coin tosses all won";
    EXPECT_EQ(messages(), "Reinforcement Failed...|");
    EXPECT_GT(playing(game_test::kFailSound), 0);
    EXPECT_EQ(rec().Weapon.get(), worn) << "wiped where it lies: the slot holds the same, now empty, record";
    EXPECT_EQ(worn->EqLevel, 0);
    EXPECT_EQ(worn->PhysicalAttack + worn->MagicalAttack, 0);
    EXPECT_EQ(worn->EQPositionIndex, -1);
    EXPECT_TRUE(worn->EquipmentName.empty() && worn->typeOfEQ.empty() && !worn->EquipmentImage);
    EXPECT_TRUE(worn->IsItEquipped) << "the flags keep their values";
    frames(1);
    // The slime's totals are derived by the frame, so the loss shows here and not straight after
    // the tap.
    EXPECT_LT(rec().PhysicalATK + rec().MagicalATK, atkBefore);
    EXPECT_EQ(rec().AttackType, "Physical");
    EXPECT_FALSE(ReinforceUI::SwitchReinUI) << "nothing left to reinforce";
    EXPECT_FALSE(EquipmentUI::SwitchEQUI);
    GameObject* slot = ui("SlimeStatusUI")->child(0)->child(0)->child(0)->child(14);
    EXPECT_EQ(text(slot->child(2)), "+0");
    EXPECT_EQ(slot->child(0)->GetComponent<UIImage>()->color.a, 0);
}

// A core of the player's inventory, shown in the core reinforcement panel alone, so that its
// upgrade price is exactly what the test sets.
struct CoreReinforcing : Reinforcing {
    CoreRef core{nullptr};
    void SetUp() override {
        Reinforcing::SetUp();
        auto* inv = scene.Find("CoreInventory")->GetComponent<CoreInventory>();
        auto* db = scene.Find("DatabaseCore")->GetComponent<CoreInventory>();
        // Taken before adding, because afterwards the first empty slot would be a later one. The
        // check on the ID confirms that the core landed here.
        const int slot = inv->FindEmptyFirstIndex();
        ASSERT_TRUE(inv->AddCore(*db->ReturnIndexCore(3)));
        core = inv->ReturnIndexCore(slot);
        ASSERT_EQ(core->coreID, 3);
        // Selection and switch are set directly, which skips the inventory and the details panel.
        sel->selectedCore = core;
        ReinforceCoreUI::SwitchReinCoreUI = true;
        seconds(0.6);
        ASSERT_TRUE(corePanel()->activeInHierarchy());
    }
};

// The amount paid is rounded, 2.5 to 2 and 3.5 to 4, so 10 coins leave 8 and 6. Affordability is
// judged on the unrounded price: 2 coins do not buy a price of 2.5, although only 2 would be
// taken.
TEST_F(CoreReinforcing, ThePriceIsRoundedHalfToEvenAndExactMoneyGoesAhead) {
    struct Case {
        float price;
        std::int64_t money, left;
        bool goesAhead;
    } cases[] = {{2.5f, 10, 8, true}, {3.5f, 10, 6, true}, {3.0f, 3, 0, true}, {3.0f, 2, 2, false}, {2.5f, 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        seconds(game_test::kMessagesGone);
        // Level 1 always succeeds, so money alone decides the outcome. The reset is needed because
        // the previous case may have raised it.
        core->coreLevel = 1;
        core->priceToUpgrade = c.price;
        PlayerInfor::Money = c.money;
        confirm(corePanel());
        EXPECT_EQ(PlayerInfor::Money, c.left);
        EXPECT_EQ(core->coreLevel, c.goesAhead ? 2 : 1);
        EXPECT_EQ(messages(), c.goesAhead ? "Reinforcement Success!|" : "Not enough money.|");
    }
}

TEST_F(CoreReinforcing, AFailedCoreIsEmptiedAndItsFlagsKept) {
    core->IsItEquipped = true;  // a flag the wipe must leave alone
    bool failed = false;
    for (int attempt = 0; attempt < 40 && !failed; ++attempt) {
        seconds(game_test::kMessagesGone);
        // A win changes the core and the money, so level, price and purse are set again to give
        // every attempt the same even chance.
        core->coreLevel = 10;
        core->priceToUpgrade = 1;
        PlayerInfor::Money = 5;
        confirm(corePanel());
        failed = core->coreID == 0;
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(messages(), "Reinforcement Failed...|");
    const Core& c = *core;
    EXPECT_EQ(c.coreLevel, 0);
    // The sum includes the price of 1 set before the attempt, so the wipe must clear that as well.
    EXPECT_EQ(c.STR + c.INT + c.DEX + c.LUK + c.STROri + c.fire + c.Originalfire + c.corePower + c.priceToUpgrade, 0);
    EXPECT_EQ(c.price, 0);
    EXPECT_TRUE(c.coreName.empty() && c.coreRank.empty() && c.CoreDescription.empty() && !c.itemImage);
    EXPECT_TRUE(c.IsItEquipped);
    EXPECT_FALSE(c.IsThisDesc) << "an inventory record, as before";
    frames(2);
    EXPECT_FALSE(ReinforceCoreUI::SwitchReinCoreUI);
}

}  // namespace
