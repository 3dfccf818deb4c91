// The inventory grids in the game scene: what the slots show, drags that reorder an inventory,
// and the item displays outside the grids.
#include "tests/game/items/InventoryScreen.h"

#include "items/Grids.h"
#include "items/DragAndDrop.h"
#include "items/ItemIcons.h"
#include "platform/core/Graphics.h"

using namespace gg;
using namespace inv_test;

namespace {

struct Grids : InventoryScreen {
    // The icon is the slot's first child. While it is being dragged it sits under another parent,
    // and this returns null.
    GameObject* icon(int tab, int i) { return slot(tab, i)->child(0); }
    Sprite shownImage(int tab, int i) { return icon(tab, i)->GetComponent<UIImage>()->sprite; }
    // Label 0 carries the level or the amount, and label 1 the rank.
    std::string label(int tab, int i, int which) { return textOf(icon(tab, i)->child(which)); }
};

TEST_F(Grids, ACoreDraggedOntoAnotherSlotSwapsAndTheSlotRefreshesAgainAfterTheDrag) {
    cores->cores[2] = CoreInventory::DeepCopyCore(*coreDb->ReturnIndexCore(3));
    cores->cores[5] = CoreInventory::DeepCopyCore(*coreDb->ReturnIndexCore(12));
    // share() gives a second reference to the same record, so the comparisons after the drop test
    // identity: the records themselves must have changed places, not just equal contents.
    CoreRef a = cores->cores[2].share(), b = cores->cores[5].share();
    a->coreLevel = 4;
    openInventory(0);
    frame();
    ASSERT_EQ(label(0, 2, 0), "+4");
    ASSERT_EQ(label(0, 2, 1), a->coreRank);

    Vec2 from = play::ScreenPointOf(*icon(0, 2)), to = play::ScreenPointOf(*slot(0, 5));
    play::Press(scene, from);
    frame();
    // Stops at four fifths of the way with the pointer still down, so the state in mid-drag can be
    // examined. The 0.8 used below is this last step.
    for (int k = 1; k <= 4; ++k) {
        play::MoveTo(scene, from + (to - from) * (float(k) / 5));
        frame();
    }
    EXPECT_EQ(SlotImport::IsDragging, 2) << "slot 2 is not refreshed while its icon travels";
    EXPECT_EQ(icon(0, 2), nullptr) << "the icon left its slot";
    // While it travels, the icon is a child of Canvas1 instead of its slot.
    GameObject* travelling = scene.Find("Canvas1")->child(0);
    ASSERT_TRUE(travelling);
    EXPECT_NEAR(play::ScreenPointOf(*travelling).x, (from + (to - from) * 0.8f).x, 1.5f) << "it follows the pointer";
    play::MoveTo(scene, to);
    play::Release(scene, to);
    frame();
    EXPECT_EQ(SlotImport::IsDragging, -1);
    EXPECT_TRUE(cores->ReturnIndexCore(2) == b);
    EXPECT_TRUE(cores->ReturnIndexCore(5) == a);
    ASSERT_TRUE(icon(0, 2));
    // The icon is back under a slot and at its resting position, not left where the pointer
    // released it.
    EXPECT_EQ(icon(0, 2)->localPosition().x, 0);
    // The drop ended the pause in refreshing, and the pictures and labels are compared after one
    // more frame so that the slots can redraw from the swapped records.
    frame();
    EXPECT_EQ(shownImage(0, 2), b->itemImage);
    EXPECT_EQ(label(0, 2, 0), "");
    EXPECT_EQ(shownImage(0, 5), a->itemImage);
    EXPECT_EQ(label(0, 5, 0), "+4");
    EXPECT_FALSE(CoreUI::SwitchCoreUI) << "a drag is not a tap";
}

TEST_F(Grids, DropsMoveWithinAGridAndOnlyThere) {
    Material m = *materialDb->ReturnIndexMaterial(5);
    m.Amount = 6;
    ASSERT_TRUE(materials->AddMaterialAmount(m));
    // The inventory starts out empty, so the added stack lies in slot 0. The reference follows the
    // record, and finding it in slot 9 shows that the stack moved as a whole.
    MaterialRef stack = materials->ReturnIndexMaterial(0);
    cores->cores[0] = CoreInventory::DeepCopyCore(*coreDb->ReturnIndexCore(3));
    CoreRef core = cores->cores[0].share();
    frame();

    openInventory(1);
    drag(icon(1, 0), slot(1, 9));
    EXPECT_TRUE(materials->ReturnIndexMaterial(9) == stack) << "the whole stack moved";
    EXPECT_EQ(materials->ReturnIndexMaterial(0)->materialID, 0);
    frame();
    EXPECT_EQ(label(1, 9, 0), "6");
    EXPECT_EQ(label(1, 0, 0), "") << "the old slot shows empty";

    // A core icon dropped on a material slot: a drop target takes only its own grid's icons.
    auto* drop = slot(1, 0)->GetComponent<DroppingM>();
    PointerEvent e;
    // Only one grid is active at a time, so a pointer cannot carry a core icon to a material slot.
    // OnDrop is therefore called directly with an event that names the core icon as the dragged
    // object.
    openInventory(0);
    e.pointerDrag = icon(0, 0);
    drop->OnDrop(e);
    EXPECT_TRUE(materials->ReturnIndexMaterial(9) == stack);
    EXPECT_TRUE(cores->ReturnIndexCore(0) == core);
}

TEST_F(Grids, DragsFromEmptySlotsDependOnTheGrid) {
    cores->cores[1] = CoreInventory::DeepCopyCore(*coreDb->ReturnIndexCore(3));
    CoreRef core = cores->cores[1].share();
    equipment->eqs[1] = EquipmentInventory::DeepCopyEQ(*equipmentDb->ReturnIndexEquipment(2));
    EquipmentRef sword = equipment->eqs[1].share();
    frame();
    // Cores: an empty slot's icon stays where it is and its drop is ignored.
    openInventory(0);
    // Kept in a variable because looking it up again through the slot would not show where this
    // particular icon ended up.
    GameObject* emptyIcon = icon(0, 0);
    drag(emptyIcon, slot(0, 1));
    EXPECT_EQ(emptyIcon->parent(), slot(0, 0));
    EXPECT_TRUE(cores->ReturnIndexCore(1) == core);
    // Equipment: the drop is accepted, so the item moves into the empty slot's place.
    openInventory(2);
    // Dragging the empty slot 0 onto slot 1 still swaps the two, so the sword that lay in slot 1
    // arrives in slot 0.
    drag(icon(2, 0), slot(2, 1));
    EXPECT_TRUE(equipment->ReturnIndexEquipment(0) == sword);
}

TEST_F(Grids, SlotsShowLevelsRanksAndCounts) {
    equipment->eqs[0] = EquipmentInventory::DeepCopyEQ(*equipmentDb->ReturnIndexEquipment(3));
    equipment->eqs[0]->EqLevel = 7;
    Material m = *materialDb->ReturnIndexMaterial(5);
    m.Amount = 12;
    ASSERT_TRUE(materials->AddMaterialAmount(m));
    // Labels must depend on the slot holding a material, not on its amount: this slot's labels
    // stay blank despite the 9.
    materials->materials[3]->Amount = 9;  // an empty slot that carries an amount
    frame();
    openInventory(2);
    EXPECT_EQ(label(2, 0, 0), "+7");
    EXPECT_EQ(label(2, 0, 1), equipment->eqs[0]->EquipmentRank);
    EXPECT_EQ(shownImage(2, 1), nullptr);
    EXPECT_EQ(icon(2, 1)->GetComponent<UIImage>()->color.a, 0) << "an empty slot draws no picture";
    openInventory(1);
    EXPECT_EQ(label(1, 0, 0), "12");
    EXPECT_EQ(label(1, 0, 1), materials->materials[0]->MaterialRank);
    EXPECT_EQ(label(1, 3, 0), "");
    EXPECT_EQ(label(1, 3, 1), "");
    // Counts filled slots, not units: the stack of 12 is one slot, and the empty slot with an
    // amount of 9 does not count.
    EXPECT_EQ(textOf(scene.Find("InventoryUI")->child(1)), "1 / 40");
}

TEST_F(Grids, TabsShowOneGridAtATime) {
    openInventory(0);
    // The order opens the last tab before the middle one, so the grids are not merely passed
    // through in sequence. All three are checked each time, which catches one left visible.
    for (int tab : {0, 2, 1}) {
        openInventory(tab);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(grid(k)->activeInHierarchy(), k == tab) << tab << " " << k;
    }
}

TEST_F(Grids, TheWornWeaponShowsOnTheSlimeAndGlowsFromLevelSeven) {
    GameObject* holder = slimeObject(0)->child(SlimeChildren::Bow);
    auto* bow = holder->GetComponent<BowImageChanger>();
    ASSERT_TRUE(bow);
    GameObject* glow = holder->child(0)->child(0);
    // Levels 6 and 7 lie on either side of the point where the glow begins. The last case has a
    // level that would glow but no weapon worn, so the slime must show the empty picture and no
    // glow.
    struct Case {
        int level;
        bool worn, glows;
        Color colour;
    } cases[] = {{6, true, false, {}}, {7, true, true, {0, 1, 0, 1}}, {10, true, true, {0, 0, 1, 1}},
                 {13, true, true, {1, 0, 0, 1}}, {14, true, true, {1, 0, 0.75f, 1}}, {12, false, false, {}}};
    Slime& s = slime(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        s.Weapon = EquipmentInventory::DeepCopyEQ(*equipmentDb->ReturnIndexEquipment(3));
        s.Weapon->EqLevel = c.level;
        // The weapon is levelled first and then taken off, since an empty reference has no record
        // to carry a level.
        if (!c.worn) s.Weapon = EquipmentRef();
        frame();
        EXPECT_EQ(holder->child(0)->GetComponent<SpriteRenderer>()->sprite, c.worn ? s.Weapon->EquipmentImage : bow->EmptyWeapon);
        EXPECT_EQ(glow->activeSelf(), c.glows);
        EXPECT_GT(holder->child(0)->GetComponent<SpriteRenderer>()->sortingOrder, slimeObject(0)->GetComponent<SpriteRenderer>()->sortingOrder)
            << "drawn over its slime";
        if (c.glows) {
            Color got = glow->GetComponent<ParticleGlow>()->startColor;
            EXPECT_EQ(got.r, c.colour.r);
            EXPECT_EQ(got.g, c.colour.g);
            EXPECT_EQ(got.b, c.colour.b);
        }
    }
}

TEST_F(Grids, TheCreatorIconsShowTheirHolder) {
    GameObject* coreHolder = scene.CreateObject("HolderCore");
    coreHolder->AddComponent<CoreInventory>()->SetCapacity(1);
    GameObject* materialHolder = scene.CreateObject("HolderMaterial");
    materialHolder->AddComponent<MaterialInventory>()->SetCapacity(1);
    // Builds by hand the tree the component works on: an object with an Image child that holds two
    // Texts. IsItMaterialOrCore chooses the holder to show, true for the core one. The image is
    // returned because the tests read its sprite and its texts.
    auto iconWith = [&](bool core) {
        GameObject* o = scene.CreateObject("CreatorIcon", scene.Find("Canvas"));
        GameObject* image = scene.CreateObject("Image", o);
        image->AddComponent<UIImage>();
        for (int i = 0; i < 2; ++i) scene.CreateObject("Text", image)->AddComponent<Text>();
        auto* b = o->AddComponent<ImageUpdateForSC>();
        b->StoreCore = coreHolder;
        b->SotreMaterial = materialHolder;
        b->IsItMaterialOrCore = core;
        return image;
    };
    GameObject* coreIcon = iconWith(true);
    GameObject* materialIcon = iconWith(false);
    frame();
    // The icons exist before the holders are filled, so the later checks also show that a frame
    // picks up a change in the holder.
    EXPECT_EQ(textOf(coreIcon->child(0)), "") << "an empty holder";
    auto* heldCore = coreHolder->GetComponent<CoreInventory>();
    heldCore->cores[0] = CoreInventory::DeepCopyCore(*coreDb->ReturnIndexCore(3));
    heldCore->cores[0]->coreLevel = 3;
    auto* heldMaterial = materialHolder->GetComponent<MaterialInventory>();
    heldMaterial->materials[0] = MaterialInventory::DeepCopyMT(*materialDb->ReturnIndexMaterial(1));
    heldMaterial->materials[0]->MaterialRank = "D";
    frame();
    EXPECT_EQ(textOf(coreIcon->child(0)), "+3");
    EXPECT_EQ(coreIcon->GetComponent<UIImage>()->sprite, heldCore->cores[0]->itemImage);
    EXPECT_EQ(textOf(materialIcon->child(0)), "D");
    Color d = materialIcon->child(0)->GetComponent<Text>()->color;
    // Colour channels are not negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(d.r + d.g + d.b, 0) << "rank D in black";
    // The empty rank and "SS" stand for ranks without a colour of their own: they fall back to the
    // same black as "D".
    struct Case {
        const char* rank;
        Color colour;
    } cases[] = {{"C", {0, 1, 0, 1}}, {"B", {0, 0, 1, 1}}, {"A", {1, 0, 0, 1}}, {"S", {1, 0, 0.75f, 1}}, {"D", {0, 0, 0, 1}}, {"", {0, 0, 0, 1}}, {"SS", {0, 0, 0, 1}}};
    for (const Case& c : cases) {
        Color got = ImageUpdateForSC::SetTheColor(c.rank);
        EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b && got.a == 1) << c.rank;
    }
}

// The component takes its slot number from the object's name. Only "4" leads to the filled slot; a
// different number, a negative one and a word must not show that core's picture.
TEST_F(Grids, CoreIconsNamedBySlotShowThatSlot) {
    cores->cores[4] = CoreInventory::DeepCopyCore(*coreDb->ReturnIndexCore(3));
    struct Case {
        const char* name;
        bool shows;
    } cases[] = {{"4", true}, {"30", false}, {"-1", false}, {"four", false}};
    for (const Case& c : cases) {
        GameObject* o = scene.CreateObject(c.name, scene.Find("Canvas"));
        auto* img = o->AddComponent<UIImage>();
        o->AddComponent<CoreImageChanger>();
        frame();
        EXPECT_EQ(img->sprite == cores->cores[4]->itemImage, c.shows) << c.name;
    }
}

}  // namespace
