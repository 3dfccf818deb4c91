/*
 * Works the crafting bench through taps: a test stocks the material inventory, taps a recipe's
 * craft control and checks what was consumed, what was made and which message appeared. The
 * fixture opens the bench through its static switch, and recipes are addressed by tab and row.
 * Tests that need known amounts overwrite a recipe's requirements with needs(). Materials,
 * equipment and cores sit in three separate inventories, and a product needs a free slot in its
 * own kind.
 */
#include "../GameScene.h"
#include "aids/LifetimeStats.h"
#include "items/Crafting.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/SelectedItem.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"

using namespace gg;

namespace {

// The values double as indexes: they pick the child of Views in row() and the button name in
// showTab(), so the order here must match both.
enum Tab { kMaterials, kEquipment, kCores, kBows, kStaffs };

struct Crafting : gametest::GameScene {
    MaterialInventory* mats = nullptr;
    EquipmentInventory* eqs = nullptr;
    CoreInventory* cores = nullptr;

    // The base SetUp comes first because find() needs its scene. The hints are skipped before the
    // bench opens, and only if their button is present and visible.
    void SetUp() override {
        GameScene::SetUp();
        mats = find("MaterialInventory")->GetComponent<MaterialInventory>();
        eqs = find("EquipmentInventory")->GetComponent<EquipmentInventory>();
        cores = find("CoreInventory")->GetComponent<CoreInventory>();
        // The first-steps hints sit over every panel; a player who crafts has skipped them.
        if (GameObject* skip = below(find("AidsCanvas"), "SkipTips"); skip && skip->activeInHierarchy()) tap(skip);
        CraftingTransformUI::CraftingSwit = true;
        seconds(1);
        ASSERT_TRUE(ui("CraftingUI")->activeSelf());
    }
    // The catalogue's record with `amount` units.
    void give(int id, int amount) {
        // A copy by value, so setting the amount does not touch the catalogue's record.
        Material m = *find("DatabaseMT")->GetComponent<MaterialInventory>()->materials[size_t(id)];
        m.Amount = amount;
        ASSERT_TRUE(mats->AddMaterialAmount(m));
    }
    // In a row, child 1 holds the product, child 2 the requirements and child 3 the craft control;
    // the tests reach into rows by these positions.
    GameObject* row(Tab t, int n) { return ui("Views")->child(t)->child(n); }
    CraftingItemsSlot* recipe(Tab t, int n) { return row(t, n)->GetComponent<CraftingItemsSlot>(); }
    void showTab(Tab t) {
        static const char* names[] = {"CraftTabMaterials", "CraftTabEquipment", "CraftTabCores", "CraftTabBows", "CraftTabStaffs"};
        ASSERT_TRUE(tap(ui(names[t])));
        frames(1);
    }
    // The result says only that the tap reached the control, not that anything was crafted; tests
    // have to check the inventories.
    bool craft(Tab t, int n) { return tap(row(t, n)->child(3)); }
    // Replaces the recipe's requirements in place, so a test's arithmetic does not depend on the
    // game's own recipe data. Only ID and amount are set, and an empty list leaves a recipe that
    // asks for nothing.
    void needs(CraftingItemsSlot* r, std::vector<std::pair<int, int>> list) {
        r->RequireMT.clear();
        for (auto [id, amount] : list) {
            MaterialRef m;
            m->materialID = id;
            m->Amount = amount;
            r->RequireMT.push_back(m);
        }
    }
    // The text of the message pop-up shown last.
    std::string lastMessage() const {
        GameObject* canvas = find("Canvas");
        // Goes from the last child backwards and skips inactive ones, so older pop-ups further up
        // the list are passed over. With none active the result is empty.
        for (int i = canvas->childCount() - 1; i >= 0; --i)
            if (GameObject* m = canvas->child(i); m->name == "Message" && m->activeSelf()) return m->GetComponentInChildren<Text>(true)->text;
        return "";
    }
    int filledSlots() const {
        int n = 0;
        for (auto& m : mats->materials) n += m->materialID != 0;
        return n;
    }
};

// One material is used up exactly and the other is not: 3 - 3 leaves none and must empty the slot,
// while 5 - 2 leaves a stack of 3.
TEST_F(Crafting, ThreeOfTwelveAndTwoOfFifteenFromThreeAndFiveHeld) {
    CraftingItemsSlot* r = recipe(kMaterials, 0);
    needs(r, {{12, 3}, {15, 2}});
    const int product = r->CreationMT->materialID;
    give(12, 3);
    give(15, 5);
    frames(1);
    // The counter is static, so the test compares it with its value just before the craft instead
    // of expecting 1.
    const std::int64_t crafted = LifetimeStats::Get(LifetimeStats::Stat::ItemsCrafted);
    ASSERT_TRUE(craft(kMaterials, 0));
    EXPECT_EQ(LifetimeStats::Get(LifetimeStats::Stat::ItemsCrafted), crafted + 1) << "the lifetime statistics hear of the craft";
    EXPECT_FALSE(mats->IsThereSuchMaterial(12)) << "the slot of material 12 is empty";
    EXPECT_EQ(mats->HowManyItems(15), 3);
    EXPECT_EQ(mats->HowManyItems(product), 1);
    EXPECT_EQ(lastMessage(), r->CreationMT->MaterialName + " crafted: it is in your inventory.");
}

TEST_F(Crafting, TooFewHeldShowsRedCountsAndCraftsNothing) {
    CraftingItemsSlot* r = recipe(kMaterials, 0);
    needs(r, {{12, 3}, {15, 2}});
    give(12, 2);
    give(15, 5);
    frames(2);
    // The index before the final child(2) chooses the requirement, 0 for material 12 and 1 for
    // material 15. The label reads held/needed, so 2 held of 3 gives "2/3" in red, and 5 of 2
    // stays white.
    auto* count = row(kMaterials, 0)->child(2)->child(0)->child(0)->child(0)->child(2)->GetComponent<Text>();
    EXPECT_EQ(count->text, "2/3");
    EXPECT_EQ(count->color, (Color{1, 0, 0, 1}));
    auto* enough = row(kMaterials, 0)->child(2)->child(0)->child(0)->child(1)->child(2)->GetComponent<Text>();
    EXPECT_EQ(enough->text, "5/2");
    EXPECT_EQ(enough->color, (Color{1, 1, 1, 1}));
    // The tap's result is left unchecked. The direct call that follows reaches the crafting logic
    // without the control, so the logic itself must refuse when too little is held.
    craft(kMaterials, 0);
    r->CreateItemOfCraft();  // even past the greyed control
    EXPECT_EQ(mats->HowManyItems(12), 2);
    EXPECT_EQ(mats->HowManyItems(15), 5);
    EXPECT_FALSE(mats->IsThereSuchMaterial(r->CreationMT->materialID));
}

// The same steps run for a material product and a core product, each time with the requirements
// met and the product's own inventory full.
TEST_F(Crafting, NoRoomForTheProductConsumesNothing) {
    struct Case {
        const char* what;
        Tab tab;
    } cases[] = {{"a material already stacked, no empty material slot", kMaterials}, {"a core, the core inventory full", kCores}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CraftingItemsSlot* r = recipe(c.tab, 0);
        needs(r, {{1, 2}});
        give(1, 2);
        if (c.tab == kMaterials) {
            give(r->CreationMT->materialID, 1);
            // Writes straight into the empty slots, because AddMaterialAmount would gather equal
            // materials on one stack. The comma keeps both assignments under the if.
            for (auto& slot : mats->materials)
                if (slot->materialID == 0) *slot = *find("DatabaseMT")->GetComponent<MaterialInventory>()->materials[3], slot->Amount = 1;
        } else {
            for (int i = cores->FindEmptyFirstIndex(); i != -1; i = cores->FindEmptyFirstIndex())
                cores->AddCore(*find("DatabaseCore")->GetComponent<CoreInventory>()->cores[1]);
        }
        frames(1);
        const int before = c.tab == kMaterials ? mats->HowManyItems(r->CreationMT->materialID) : 0;
        showTab(c.tab);
        craft(c.tab, 0);
        // In the material case, using up both units of material 1 would have freed a slot. The
        // refusal therefore shows that room is judged before anything is consumed.
        EXPECT_EQ(mats->HowManyItems(1), 2) << "nothing consumed";
        if (c.tab == kMaterials) EXPECT_EQ(mats->HowManyItems(r->CreationMT->materialID), before) << "the stack could take one more, but no slot is free";
        else EXPECT_EQ(cores->FindEmptyFirstIndex(), -1);
        EXPECT_NE(eqs->FindEmptyFirstIndex(), -1) << "room in another inventory does not count";
        EXPECT_EQ(lastMessage(), "No room in the inventory for " + r->ProductName() + ".") << "the refusal shows";
        // Empties both inventories in place so that the next case starts without this one's
        // filler.
        for (auto& slot : mats->materials) *slot = Material{}, slot->IsThisDesc = false;
        for (auto& slot : cores->cores) *slot = Core{};
    }
}

TEST_F(Crafting, TwoCraftedSwordsAreSeparateCopiesOfThePrototype) {
    CraftingItemsSlot* r = recipe(kEquipment, 0);
    // Twice each requirement pays for exactly two crafts, which is why the last check expects none
    // of the materials to remain.
    for (const auto& need : r->RequireMT) give(need->materialID, need->Amount * 2);
    showTab(kEquipment);
    ASSERT_TRUE(craft(kEquipment, 0));
    ASSERT_TRUE(craft(kEquipment, 0));
    std::vector<Equipment*> made;
    for (auto& e : eqs->eqs)
        if (e->EquipmentID == r->CreationEQ->EquipmentID) made.push_back(e.get());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[0], r->CreationEQ.get()) << "a copy, not the prototype";
    EXPECT_FALSE(made[0]->IsItEquipped);
    EXPECT_FALSE(made[1]->IsItEquipped);
    // Writing to one sword and reading the other shows that they share no record, beyond their
    // addresses being different.
    made[0]->EqLevel = 7;
    EXPECT_NE(made[1]->EqLevel, 7);
    for (const auto& need : r->RequireMT) EXPECT_EQ(mats->HowManyItems(need->materialID), 0);
}

// Nothing is stocked, so both crafts must pass on an empty requirement list alone. The total of 2
// also relies on the player holding none of these cores at the start.
TEST_F(Crafting, ARecipeWithoutRequirementsCraftsWheneverThereIsRoom) {
    CraftingItemsSlot* r = recipe(kCores, 0);
    needs(r, {});
    showTab(kCores);
    ASSERT_TRUE(craft(kCores, 0));
    ASSERT_TRUE(craft(kCores, 0));
    int made = 0;
    for (auto& c : cores->cores) made += c->coreID == r->CreationCore->coreID;
    EXPECT_EQ(made, 2);
}

TEST_F(Crafting, TappingAProductOrARequirementOpensItsDetails) {
    showTab(kEquipment);
    CraftingItemsSlot* r = recipe(kEquipment, 0);
    // Compares addresses: the recipe refers to the catalogue entry found under its own
    // EquipmentID, not to a copy of it.
    EXPECT_EQ(r->CreationEQ.get(), find("DatabaseEQ")->GetComponent<EquipmentInventory>()->eqs[size_t(r->CreationEQ->EquipmentID)].get())
        << "the product is the catalogue's prototype";
    EXPECT_TRUE(r->CreationEQ->IsThisDesc) << "shown for information only";
    auto* sel = find("SelectedItem")->GetComponent<SelectedItem>();
    ASSERT_TRUE(tap(row(kEquipment, 0)->child(1)->child(1)));
    frames(1);
    EXPECT_TRUE(EquipmentUI::SwitchEQUI);
    EXPECT_EQ(sel->selectedEQ.get(), r->CreationEQ.get());
    ASSERT_TRUE(tap(row(kEquipment, 0)->child(2)->child(0)->child(0)->child(0)));
    frames(1);
    EXPECT_TRUE(MaterialUI::SwitchMaterialUI);
    // The selection is the recipe's requirement record itself, so it describes what is needed and
    // not what the player holds.
    EXPECT_EQ(sel->selectedMT.get(), r->RequireMT[0].get());
    EXPECT_TRUE(sel->selectedMT->IsThisDesc) << "a display copy";
    // Closing the workbench takes its details along; left open they would cover the view.
    ASSERT_TRUE(tap(ui("ButtonCloseCraft")));
    frames(2);
    EXPECT_FALSE(MaterialUI::SwitchMaterialUI || EquipmentUI::SwitchEQUI);
}

TEST_F(Crafting, TheSettingsGearWaitsForTheWorkbenchToClose) {
    GameObject* gear = below(find("Canvas"), "ButtonSettings");
    ASSERT_TRUE(gear);
    EXPECT_FALSE(gear->activeSelf()) << "it would sit over the workbench's title";
    ASSERT_TRUE(tap(ui("ButtonCloseCraft")));
    frames(2);
    EXPECT_TRUE(gear->activeSelf());
}

TEST_F(Crafting, TheInventoryOpenInTheWorkshopCoversTheWorkbenchButton) {
    ASSERT_TRUE(tap(ui("ButtonCloseCraft")));
    CameraController::CameraPosition = 4;
    seconds(2);
    GameObject* button = ui("ButtonWorkbench");
    ASSERT_TRUE(button->activeSelf());
    // Shows that the button can be reached before the inventory opens; without this, the later
    // failure to reach it could have another cause.
    ASSERT_TRUE(play::Reaches(*scene, *button));
    ASSERT_TRUE(tap(ui("ButtonInventory")));
    seconds(1);
    ASSERT_TRUE(ButtonSwitch::Swit);
    EXPECT_FALSE(play::Reaches(*scene, *button)) << "the panel is drawn over it, not under";
}

TEST_F(Crafting, EachTabShowsItsOwnRecipes) {
    // Materials come last, so that this tab too is reached by switching from another one.
    const Tab tabs[] = {kEquipment, kCores, kBows, kStaffs, kMaterials};
    for (Tab t : tabs) {
        showTab(t);
        // Checks all five views on each tab, so a view left open by the previous tab is caught.
        for (int v = 0; v < 5; ++v) EXPECT_EQ(ui("Views")->child(v)->activeSelf(), v == t) << "tab " << t << " view " << v;
        EXPECT_GT(ui("Views")->child(t)->childCount(), 0) << "every tab has recipes";
        EXPECT_TRUE(row(t, 0)->child(1)->child(1)->GetComponent<UIImage>()->sprite) << "the product shows its picture";
    }
}

}  // namespace
