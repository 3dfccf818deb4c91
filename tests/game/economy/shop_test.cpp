// The diamond shop in the real game scene, bought from through taps: room before price, the
// messages, what each good hands over, stage jumps without a bound, and the shop closing for a
// battle.
#include <gtest/gtest.h>

#include "battle/ButtonStartBattle.h"
#include "battle/StageCurrent.h"
#include "economy/MoneyUnitControl.h"
#include "economy/PurchaseController.h"
#include "items/DetailSwitches.h"
#include "aids/FirstSteps.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "records/Records.h"
#include "presentation/SendingMessage.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "tests/game/economy/EconomyScene.h"

using namespace gg;
using economy_test::EconomyScene;

namespace {

// message() returns the pop-up's whole text and the tests compare it for equality, so a change in
// wording, capitals or punctuation on the game's side makes them fail.
constexpr const char* kBought = "The Item has been Successfully Purchased!";
constexpr const char* kFull = "Your Inventory is full";
constexpr const char* kPoor = "Not enough Diamond";

// Each test begins with the scene loaded and the shop open, so buy() can tap a card at once.
// PlayerInfor's fields are statics shared with the game code, and the purchase tests assign
// Diamond, Money and Stage themselves instead of relying on what the scene starts with.
struct Shop : EconomyScene {
    CoreInventory* cores = nullptr;
    MaterialInventory* materials = nullptr;
    PurchaseController* shop = nullptr;

    // A fatal assertion in SetUp makes GoogleTest skip the test body, so a body runs only once the
    // shop is reported open.
    void SetUp() override {
        Load();
        cores = find("CoreInventory")->GetComponent<CoreInventory>();
        materials = find("MaterialInventory")->GetComponent<MaterialInventory>();
        shop = ui({"ShopUI"})->GetComponent<PurchaseController>();
        ASSERT_TRUE(tap(ui({"HomeCorner", "ButtonShop"})));
        frames(0.5);  // slid in
        ASSERT_TRUE(ShopTransferUI::ShopSwit);
    }
    // The index is the card's position among its siblings, and the same number goes to CardCoreID
    // and CardMaterialID. Cards 0 to 4 sell money, 5 to 8 move the stage, 9 to 13 sell cores and
    // 14 to 21 sell materials.
    GameObject* card(int k) { return ui({"ShopUI", "Goods", "Viewport", "Cards"})->child(k); }
    // Taps card k's price button; false when the tap cannot reach it.
    bool buy(int k) { return tap(card(k)->FindChild("ButtonBuy")); }
    // With no pop-up object, or no Text inside it, the result is an empty string, so the
    // comparison fails with a readable difference instead of a null access.
    std::string message() {
        auto* m = ui({"Message"})->GetComponent<SendingMessage>();
        GameObject* shown = m ? m->Instant.get() : nullptr;
        auto* t = shown ? shown->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "";
    }
    // A coreID of 0 marks an empty slot; the comparison adds 1 for each filled slot.
    int coresHeld() {
        int n = 0;
        for (int i = 0; i < cores->ReturnLength(); ++i) n += cores->ReturnIndexCore(i)->coreID != 0;
        return n;
    }
    // FindEmptyFirstIndex returns -1 when no slot is free. The loop ends only because each AddCore
    // of the same core takes another slot; cores do not stack.
    void fillCores() {
        CoreRef any = find("DatabaseCore")->GetComponent<CoreInventory>()->ReturnIndexCore(1);
        while (cores->FindEmptyFirstIndex() != -1) cores->AddCore(*any);
    }
};

// Each good is bought once with five diamonds to spare and then tried again one diamond short. For
// card 2 the first purchase goes from 125 diamonds to 5 and from 1000 money to 5001000; the
// second, with 119 diamonds, is refused.
TEST_F(Shop, MoneyAndStageGoodsTakeTheirPriceAndHandOverTheirAmount) {
    struct Case {
        int card;
        int price;
        std::int64_t money;
        int stage;
    };
    // The columns are card, price, money gained and stages moved. Starting at stage 20, the cards
    // that go down end at -30 and -80, so a clamp at zero would fail here.
    const Case cases[] = {{0, 10, 300000, 0},  {1, 30, 1000000, 0}, {2, 120, 5000000, 0}, {3, 200, 10000000, 0}, {4, 1000, 62000000, 0},
                          {5, 10, 0, 50},      {6, 10, 0, -50},     {7, 15, 0, 100},      {8, 15, 0, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        PlayerInfor::Diamond = c.price + 5;
        PlayerInfor::Money = 1000;
        PlayerInfor::Stage = 20;
        ASSERT_TRUE(buy(c.card));
        EXPECT_EQ(message(), kBought);
        EXPECT_EQ(PlayerInfor::Diamond, 5);
        EXPECT_EQ(PlayerInfor::Money, 1000 + c.money);
        EXPECT_EQ(PlayerInfor::Stage, 20 + c.stage);

        // Money and Stage are not reset before the second try, so they must still hold the values
        // the first purchase left.
        PlayerInfor::Diamond = c.price - 1;
        ASSERT_TRUE(buy(c.card));
        EXPECT_EQ(message(), kPoor);
        EXPECT_EQ(PlayerInfor::Diamond, c.price - 1) << "nothing changes";
        EXPECT_EQ(PlayerInfor::Money, 1000 + c.money);
        EXPECT_EQ(PlayerInfor::Stage, 20 + c.stage);
    }
}

// Having exactly the price is the boundary case: a strict comparison in the shop would refuse it.
TEST_F(Shop, ExactlyThirtyDiamondsBuyAFireCoreAsAFreshCopyOfTheCatalogueCore) {
    PlayerInfor::Diamond = 30;
    const int before = coresHeld();
    ASSERT_TRUE(buy(9));
    frames(0.1);
    EXPECT_EQ(message(), kBought);
    EXPECT_EQ(PlayerInfor::Diamond, 0);
    ASSERT_EQ(coresHeld(), before + 1);
    CoreRef catalogue = find("DatabaseCore")->GetComponent<CoreInventory>()->ReturnIndexCore(shop->CardCoreID(9));
    CoreRef got;
    // Searches by ID because the test does not assume which slot the purchase filled.
    for (int i = 0; i < cores->ReturnLength(); ++i)
        if (cores->ReturnIndexCore(i)->coreID == catalogue->coreID) got = cores->ReturnIndexCore(i);
    ASSERT_TRUE(got);
    EXPECT_NE(got.get(), catalogue.get()) << "a copy, not the catalogue's record";
    EXPECT_EQ(got->coreName, catalogue->coreName);
    // The catalogue's own record carries IsThisDesc as true, so a plain copy would fail here; the
    // purchase has to clear the flag.
    EXPECT_FALSE(got->IsThisDesc) << "a core the player owns";
}

// Holdings are counted by ID before and after each purchase, so items owned from the start or
// bought in an earlier round do not disturb the result.
TEST_F(Shop, EachCoreAndMaterialCardSellsWhatItNames) {
    PlayerInfor::Diamond = 10000;
    for (int k = 9; k <= 13; ++k) {
        const int id = shop->CardCoreID(k);
        // An ID of 0 would match empty slots, and the counts below would then measure free room
        // instead of cores.
        ASSERT_NE(id, 0) << k;
        int had = 0;
        for (int i = 0; i < cores->ReturnLength(); ++i) had += cores->ReturnIndexCore(i)->coreID == id;
        ASSERT_TRUE(buy(k));
        int has = 0;
        for (int i = 0; i < cores->ReturnLength(); ++i) has += cores->ReturnIndexCore(i)->coreID == id;
        EXPECT_EQ(has, had + 1) << k;
    }
    // Indexed by k - 14, so card 16 reads entry 2 and must add 50 units.
    const int amounts[] = {100, 100, 50, 30, 10, 10, 10, 10};
    for (int k = 14; k <= 21; ++k) {
        const int id = shop->CardMaterialID(k);
        ASSERT_NE(id, 0) << k;
        const int had = materials->HowManyItems(id);
        ASSERT_TRUE(buy(k));
        EXPECT_EQ(materials->HowManyItems(id), had + amounts[k - 14]) << k;
    }
}

TEST_F(Shop, ATapOnAnItemCardShowsItsCatalogueRecordForInformationOnly) {
    struct Case {
        int card;
        bool core;
    };
    for (const Case c : {Case{9, true}, Case{13, true}, Case{14, false}, Case{21, false}}) {
        SCOPED_TRACE(c.card);
        // The previous case leaves its panel switched on, so both switches are cleared to prove
        // that this tap turned on the right one.
        CoreUI::SwitchCoreUI = MaterialUI::SwitchMaterialUI = false;
        // The tap aims at the card itself, not at its ButtonBuy, and only when the card has a
        // Picture child.
        ASSERT_TRUE(tap(card(c.card)->FindChild("Picture") ? card(c.card) : nullptr));
        SelectedItem* sel = SelectedItem::Find(scene());
        if (c.core) {
            EXPECT_TRUE(CoreUI::SwitchCoreUI);
            ASSERT_TRUE(sel->selectedCore);
            // Compares addresses: the selection must be the catalogue's record itself, whereas a
            // purchase hands over a copy.
            EXPECT_EQ(sel->selectedCore.get(), find("DatabaseCore")->GetComponent<CoreInventory>()->ReturnIndexCore(shop->CardCoreID(c.card)).get());
            EXPECT_TRUE(sel->selectedCore->IsThisDesc) << "a display copy: it cannot be sold or equipped";
        } else {
            EXPECT_TRUE(MaterialUI::SwitchMaterialUI);
            ASSERT_TRUE(sel->selectedMT);
            EXPECT_EQ(sel->selectedMT->materialID, shop->CardMaterialID(c.card));
            EXPECT_TRUE(sel->selectedMT->IsThisDesc);
        }
    }
    frames(0.5);
    EXPECT_TRUE(tap(ui({"ShopUI", "ButtonClose"}))) << "the details panel leaves the shop's close control free";
    EXPECT_FALSE(ShopTransferUI::ShopSwit);
}

TEST_F(Shop, TheFirstStepsHintWaitsWhileTheShopCoversTheField) {
    auto* guide = find("FirstSteps")->GetComponent<FirstSteps>();
    // A finished guide would have no hint to show, and the hidden hint below would then prove
    // nothing about the shop.
    ASSERT_NE(guide->step(), FirstSteps::Step::Done) << "a new game shows its first hint";
    frames(0.2);
    EXPECT_FALSE(guide->Hint->activeSelf()) << "the open shop covers what the hint points at";
    ASSERT_TRUE(tap(ui({"ShopUI", "ButtonClose"})));
    frames(0.5);
    EXPECT_TRUE(guide->Hint->activeSelf());
}

TEST_F(Shop, RoomIsCheckedBeforeThePrice) {
    // A full core inventory: refused for room, with or without diamonds.
    fillCores();
    // With 0 diamonds both refusals apply, so the message shows which check comes first. With 500
    // the price is no obstacle and only the missing room can refuse.
    for (int diamonds : {0, 500}) {
        PlayerInfor::Diamond = diamonds;
        ASSERT_TRUE(buy(9));
        EXPECT_EQ(message(), kFull) << diamonds;
        EXPECT_EQ(PlayerInfor::Diamond, diamonds);
    }
}

TEST_F(Shop, AMaterialStackMayNotReachTheLimit) {
    const int id = shop->CardMaterialID(14);  // 100 units for 30
    // A private copy, so that changing Amount below leaves the catalogue's record alone.
    MaterialRef token = MaterialInventory::DeepCopyMT(*find("DatabaseMT")->GetComponent<MaterialInventory>()->ReturnIndexMaterial(id));
    struct Case {
        int held;
        bool bought;
    };
    // The total after buying 100 units must stay below MaxItemAmount. Holding the limit minus 100
    // would land exactly on it and is refused; holding the limit minus 101 ends one below it and
    // is accepted.
    for (const Case c : {Case{maxValueController::MaxItemAmount - 100, false}, Case{maxValueController::MaxItemAmount - 101, true}}) {
        SCOPED_TRACE(c.held);
        // The first case leaves its stack behind, so the whole stack is removed before the new
        // amount is added; otherwise the two would sum.
        const int now = materials->HowManyItems(id);
        if (now > 0) materials->RemoveMaterial(*token, now);
        token->Amount = c.held;
        ASSERT_TRUE(materials->AddMaterialAmount(*token));
        PlayerInfor::Diamond = 30;
        ASSERT_TRUE(buy(14));
        EXPECT_EQ(message(), c.bought ? kBought : kFull);
        EXPECT_EQ(materials->HowManyItems(id), c.held + (c.bought ? 100 : 0));
        EXPECT_EQ(PlayerInfor::Diamond, c.bought ? 0 : 30);
    }
}

TEST_F(Shop, AFullMaterialInventoryStillTakesAMaterialItHolds) {
    const int id = shop->CardMaterialID(14);
    auto* db = find("DatabaseMT")->GetComponent<MaterialInventory>();
    MaterialRef token = MaterialInventory::DeepCopyMT(*db->ReturnIndexMaterial(id));
    token->Amount = 5;
    materials->AddMaterialAmount(*token);
    // Kept out of the filling loop below, so that the last purchase in this test needs a slot of
    // its own.
    const int absent = shop->CardMaterialID(18);
    // Every other slot with some other material.
    for (int other = 1; materials->FindEmptyFirstIndex() != -1 && other < db->ReturnLength(); ++other) {
        MaterialRef m = db->ReturnIndexMaterial(other);
        // Passes over blank records, the two materials under test and those already held, since
        // adding to a held stack would not use up a slot.
        if (m->materialID == 0 || m->materialID == id || m->materialID == absent || materials->IsThereSuchMaterial(m->materialID)) continue;
        MaterialRef unit = MaterialInventory::DeepCopyMT(*m);
        unit->Amount = 1;
        materials->AddMaterialAmount(*unit);
    }
    // The loop also stops when the catalogue runs out, so this confirms that it stopped because
    // the inventory was full.
    ASSERT_EQ(materials->FindEmptyFirstIndex(), -1) << "the catalogue holds enough materials to fill the inventory";
    PlayerInfor::Diamond = 30;
    ASSERT_TRUE(buy(14));
    EXPECT_EQ(message(), kBought);
    // The 5 units held plus the 100 bought, on the same stack.
    EXPECT_EQ(materials->HowManyItems(id), 105);

    // A material it does not hold finds no room.
    PlayerInfor::Diamond = 50;
    ASSERT_FALSE(materials->IsThereSuchMaterial(absent));
    ASSERT_TRUE(buy(18));
    EXPECT_EQ(message(), kFull);
    EXPECT_EQ(PlayerInfor::Diamond, 50);
}

TEST_F(Shop, ABattleClosesTheShopAndStageMinusEightySchedulesNoEnemy) {
    PlayerInfor::Stage = 20;
    PlayerInfor::Diamond = 15;
    ASSERT_TRUE(buy(8));  // Down100
    EXPECT_EQ(PlayerInfor::Stage, -80);

    // A slime on the castle, then the battle.
    auto* copy = find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
    GameObject* slime = find("SlimeParent")->child(0);
    (*copy->SlimeList1)[0] = slime;
    // Matches entry 0 of SlimeList1 set just above, so the list and the slime agree on the place.
    slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = 0;
    ButtonStartBattle* start = find("ButtonBattle")->GetComponent<ButtonStartBattle>();
    start->ClickTextStart();
    frames(2.0);
    ASSERT_TRUE(StageCurrent::IsItFighting);
    EXPECT_FALSE(ShopTransferUI::ShopSwit) << "the shop closes when a battle starts";
    frames(1.0);
    // Checked a second later than the switch: ShopSwit goes false first, and the panel object is
    // expected to be inactive only afterwards.
    EXPECT_FALSE(ui({"ShopUI"})->activeSelf());
    // Not an equality, because at a negative stage the amount may itself be negative.
    EXPECT_LE(StageCurrent::MaximumAmountOfMonster, 0);
    frames(25);
    EXPECT_EQ(find("EnemyParent")->childCount(), 0) << "no enemy came";
}

}  // namespace
