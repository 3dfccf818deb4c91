// Selling from the details panels in the game scene: equipment and cores after a confirmation,
// materials in a chosen quantity, never a record shown for information.
#include "tests/game/items/InventoryScreen.h"

#include "items/Crafting.h"
#include "items/Selling.h"

using namespace gg;
using namespace inv_test;

namespace {

// The fixture reaches the sell panel through object names and child positions, so renaming a
// button or reordering the panel's children breaks these helpers rather than the selling code.
struct Selling : InventoryScreen {
    GameObject* sellPanel() { return detail("MaterialSellUI"); }
    SellButton* seller() { return sellPanel()->GetComponent<SellButton>(); }
    // Reads the number the player sees instead of SellButton's Amount, so a display that lags
    // behind the field fails the test. std::stoi throws if child 3 holds no number.
    int shownAmount() { return std::stoi(textOf(sellPanel()->child(3))); }
    // The record is copied, so setting Amount leaves the database entry alone. Price goes into the
    // database entry instead, and the closing frame is needed before the owned stack carries it. A
    // failed ASSERT_TRUE here leaves only this helper, not the calling test.
    void ownMaterial(int id, int amount, int price) {
        Material m = *materialDb->ReturnIndexMaterial(id);
        m.Amount = amount;
        ASSERT_TRUE(materials->AddMaterialAmount(m));
        materialDb->ReturnIndexMaterial(id)->Price = price;  // the display refresh copies it
        frame();
    }
    // The material has to be tapped first, because the sell button pressed next belongs to the
    // details panel of the selected material.
    void openSellPanel() {
        tapSlot(1, 0);
        tapNamed("ButtonSell", detail("MaterialUI"));
        ASSERT_TRUE(sellPanel()->activeSelf());
    }
    void press(const char* button) { tapNamed(button, sellPanel()); }
};

TEST_F(Selling, FiveOfAStackOfFiveAtFortyBringTwoHundredAndCloseThePanel) {
    ownMaterial(5, 5, 40);
    openSellPanel();
    // Money is static and keeps its value between tests, so it is set just before the sale: 5
    // units at 40 add 200, and 1000 becomes 1200.
    PlayerInfor::Money = 1000;
    press("ButtonAll");
    EXPECT_EQ(shownAmount(), 5);
    press("ButtonConfirm");
    EXPECT_EQ(PlayerInfor::Money, 1200);
    EXPECT_EQ(materials->ReturnIndexMaterial(0)->Amount, 0);
    frame();
    EXPECT_EQ(materials->ReturnIndexMaterial(0)->materialID, 0) << "an empty slot from the next frame";
    EXPECT_FALSE(sellPanel()->activeSelf());
    frame();
    EXPECT_FALSE(MaterialUI::SwitchMaterialUI) << "nothing left to show";
}

TEST_F(Selling, TheQuantityStaysBetweenZeroAndTheStack) {
    ownMaterial(5, 7, 3);
    openSellPanel();
    // Each step starts from the quantity the previous one left. From 7, minus 1 gives 6; minus 10
    // would give -4 and is raised to 0; plus 1 gives 1; plus 10 would give 11 and is cut to the
    // stack of 7.
    struct Step {
        const char* button;
        int shown;
    } steps[] = {{"Button-1", 0}, {"Button+100", 7}, {"Button-1", 6}, {"Button-10", 0}, {"Button+1", 1}, {"Button+10", 7}, {"Button0", 0}};
    for (const Step& s : steps) {
        press(s.button);
        EXPECT_EQ(shownAmount(), s.shown) << s.button;
    }
    // Two taps within one frame, before its clamp: never more than the stack is sold.
    PlayerInfor::Money = 0;
    // Calling the handlers directly leaves no frame between them, so the sale itself must hold the
    // limit: 7 units at 3 bring 21, whatever quantity was asked for.
    seller()->ClickP3();
    seller()->Confirm();
    EXPECT_EQ(PlayerInfor::Money, 21);
    EXPECT_EQ(materials->ReturnIndexMaterial(0)->Amount, 0);
}

TEST_F(Selling, AnotherMaterialResetsTheQuantityAndCancelClosesWithZero) {
    ownMaterial(5, 9, 3);
    ownMaterial(9, 4, 3);
    openSellPanel();
    press("Button+10");
    EXPECT_EQ(shownAmount(), 9);
    // The second stack holds only 4 units, so carrying over the 9 chosen for the first would ask
    // for more than there is.
    tap(slot(1, 1));
    frame();
    EXPECT_EQ(shownAmount(), 0);
    press("ButtonCancel");
    EXPECT_FALSE(sellPanel()->activeSelf());
    EXPECT_EQ(seller()->Amount, 0);
}

TEST_F(Selling, EquipmentSoldWhileWornLeavesTheSlimeAnEmptySlot) {
    Slime& s = slime(0);
    ASSERT_NE(s.Weapon->EquipmentID, 0);
    // Taken before the sale, because the worn record reads as empty afterwards.
    const std::int64_t price = s.Weapon->Price;
    // Selects the worn weapon by hand instead of through an inventory slot, so the sale has to
    // clear what the slime itself refers to.
    sel->selectedEQ = s.Weapon;
    EquipmentUI::SwitchEQUI = true;
    frames(0.5);
    PlayerInfor::Money = 10;
    tapNamed("ButtonSell", detail("EquipmentUI"));
    GameObject* confirm = detail("EquipmentSellConfirm");
    ASSERT_TRUE(confirm->activeSelf());
    EXPECT_NE(textOf(confirm->child(0)).find(s.Weapon->EquipmentName), std::string::npos) << "the question names the item";
    tapNamed("ButtonConfirm", confirm);
    EXPECT_EQ(PlayerInfor::Money, 10 + price);
    EXPECT_EQ(s.Weapon->EquipmentID, 0);
    EXPECT_TRUE(s.Weapon->EquipmentName.empty());
    EXPECT_EQ(s.Weapon->EquipmentImage, nullptr);
    frame();
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_FALSE(EquipmentUI::SwitchEQUI);
}

TEST_F(Selling, ACoreSellsAtThePriceItsPanelDerived) {
    CoreRef core = ownCore(3, 2);
    core->price = 1;  // stale: the open panel derives it again
    frame();
    tapSlot(0, 0);
    // Read only after the tap has opened the panel. The check above 1 proves the stale price was
    // replaced; without it, a sale at the stale price would pass as well.
    const std::int64_t price = core->price;
    ASSERT_GT(price, 1);
    PlayerInfor::Money = 0;
    tapNamed("ButtonSell", detail("CoreUI"));
    tapNamed("ButtonConfirm", detail("CoreSellConfirm"));
    EXPECT_EQ(PlayerInfor::Money, price);
    EXPECT_EQ(cores->ReturnIndexCore(0)->coreID, 0);
    // Index 0 is offered again, so the sold core's slot can take a new one.
    EXPECT_EQ(cores->FindEmptyFirstIndex(), 0);
}

TEST_F(Selling, RecordsShownForInformationAreNeverSold) {
    PlayerInfor::Money = 0;
    // These three records come straight from the databases, not from the player's inventories, and
    // the sell methods are called directly so that no hidden button can be what stops the sale.
    EquipmentRef proto = equipmentDb->ReturnIndexEquipment(2);
    MaterialRef mat = materialDb->ReturnIndexMaterial(5);
    CoreRef core = coreDb->ReturnIndexCore(3);
    sel->selectedEQ = proto;
    sel->selectedMT = mat;
    sel->selectedCore = core;
    detail("EquipmentSellConfirm")->GetComponent<ItemDeleteConfirmUI>()->SellThisItemEQ();
    detail("CoreSellConfirm")->GetComponent<ItemDeleteConfirmUICore>()->SellThisItemCore();
    // A quantity of 1 makes sure Confirm is not turned down merely for selling zero units.
    seller()->Amount = 1;
    seller()->Confirm();
    EXPECT_EQ(PlayerInfor::Money, 0);
    EXPECT_EQ(proto->EquipmentID, 2);
    EXPECT_EQ(core->coreID, 3);
    EXPECT_EQ(mat->Amount, 1);
}

// Crafting can use up the stack whose sell panel is open: its slot then holds a fresh record, and
// the panels must not go on selling the spent units of the old one.
TEST_F(Selling, AStackUsedUpByCraftingLeavesNothingToSell) {
    ownMaterial(5, 5, 5);
    openSellPanel();
    CraftingItemsSlot* recipe = nullptr;
    for (CraftingItemsSlot* r : scene.FindAll<CraftingItemsSlot>(true))
        if (r->TypeOfItem == 1 && !recipe) recipe = r;
    ASSERT_TRUE(recipe);
    // The recipe is made to need exactly the 5 units owned, so the craft empties the stack.
    MaterialRef need;
    need->materialID = 5;
    need->Amount = 5;
    recipe->RequireMT.clear();
    recipe->RequireMT.push_back(need);
    // Selling the 5 spent units at 5 each would show up as 1025.
    PlayerInfor::Money = 1000;
    ASSERT_TRUE(recipe->CreateItemOfCraft());
    EXPECT_FALSE(materials->IsThereSuchMaterial(5));
    // "All" and "Confirm" in the frame of the craft, then after it.
    seller()->ClickP4();
    seller()->Confirm();
    EXPECT_EQ(PlayerInfor::Money, 1000);
    frame();
    EXPECT_FALSE(sellPanel()->activeSelf());
    EXPECT_FALSE(MaterialUI::SwitchMaterialUI);
    // Tried again with the panels closed, since a direct call still reaches the handler.
    seller()->ClickP4();
    seller()->Confirm();
    EXPECT_EQ(PlayerInfor::Money, 1000);
}

TEST_F(Selling, MoneyNeverWrapsAround) {
    // Adding 100 would pass the limit by 95, so the sum has to stop at the largest value; plain
    // signed addition would overflow, which is undefined in C++.
    PlayerInfor::Money = std::numeric_limits<std::int64_t>::max() - 5;
    EarnMoney(100);
    EXPECT_EQ(PlayerInfor::Money, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
