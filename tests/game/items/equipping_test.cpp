// Equipping in the game scene: the equip and unequip controls of the equipment panel move the
// record objects between the inventory and the selected slime.
#include "tests/game/items/InventoryScreen.h"

#include "items/Equipping.h"

using namespace gg;
using namespace inv_test;

namespace {

// Reaches the two controls of the equipment panel as components, so a test can call them directly
// as well as tap them, and places known pieces in chosen inventory slots.
struct Equipping : InventoryScreen {
    EquipEquip* equipControl() { return detail("EquipmentUI")->child(DetailPanel::EquipControl)->GetComponent<EquipEquip>(); }
    UnEquipItem* unequipControl() { return detail("EquipmentUI")->child(DetailPanel::UnequipControl)->GetComponent<UnEquipItem>(); }
    // Stores a deep copy, so changing the kind or the attack values does not touch the catalogue.
    // The returned reference shares the record in the slot, which lets a test check later that
    // this very object moved.
    EquipmentRef put(int slotIndex, int catalogueId, const char* kind = nullptr) {
        equipment->eqs[size_t(slotIndex)] = EquipmentInventory::DeepCopyEQ(*equipmentDb->ReturnIndexEquipment(catalogueId));
        if (kind) equipment->eqs[size_t(slotIndex)]->typeOfEQ = kind;
        return equipment->eqs[size_t(slotIndex)].share();
    }
    // Leaves no slot empty; a test then clears the slots it wants free.
    void fill() {
        for (int i = 0; i < equipment->ReturnLength(); ++i) put(i, 3);
    }
};

// Equipping hands over the object itself and makes no copy. With the accessory slot empty, the
// inventory slot becomes empty; with a piece worn, the two change places, so a ends in slot 6,
// where b was.
TEST_F(Equipping, EquippingMovesTheRecordItselfAndSwapsWithWhatWasWorn) {
    selectSlime(0);
    Slime& s = slime(0);
    // A default reference holds a record with id 0, which is how an empty slot is told from a
    // filled one.
    s.Accessory = EquipmentRef();
    const int accessoryId = 60, otherAccessoryId = 61;
    ASSERT_EQ(equipmentDb->ReturnIndexEquipment(accessoryId)->typeOfEQ, "Accessories");
    EquipmentRef a = put(3, accessoryId);
    EquipmentRef b = put(6, otherAccessoryId);
    EquipmentRef neighbour = put(4, 2);
    frame();
    // Into an empty slot, through the panel's control.
    tapSlot(2, 3);
    tap(detail("EquipmentUI")->child(DetailPanel::EquipControl));
    EXPECT_TRUE(s.Accessory == a) << "the very record";
    EXPECT_EQ(equipment->ReturnIndexEquipment(3)->EquipmentID, 0);
    EXPECT_TRUE(equipment->ReturnIndexEquipment(4) == neighbour) << "other slots unchanged";
    // The panel chooses between equip and unequip once per frame, so the controls are checked
    // after a frame and not straight after the tap.
    frame();
    EXPECT_FALSE(detail("EquipmentUI")->child(DetailPanel::EquipControl)->activeSelf()) << "worn now: unequip offered";
    EXPECT_TRUE(detail("EquipmentUI")->child(DetailPanel::UnequipControl)->activeSelf());

    // A swap: the piece taken off lands where the new one was.
    tapSlot(2, 6);
    tap(detail("EquipmentUI")->child(DetailPanel::EquipControl));
    EXPECT_TRUE(s.Accessory == b);
    EXPECT_TRUE(equipment->ReturnIndexEquipment(6) == a);
}

// Unequipping takes the lowest free index: with 0 and 5 free the weapon lands in 0, with just 17
// free in 17. A full inventory keeps the weapon on, so the piece is never lost.
TEST_F(Equipping, UnequippingGoesToTheFirstEmptySlotOrNowhere) {
    struct Case {
        const char* what;
        std::vector<int> empty;  // empty inventory slots
        int lands;               // -1: nothing moves
    } cases[] = {{"slots 0 and 5 empty", {0, 5}, 0}, {"exactly one empty", {17}, 17}, {"none empty", {}, -1}};
    selectSlime(0);
    Slime& s = slime(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.Weapon = EquipmentInventory::DeepCopyEQ(*equipmentDb->ReturnIndexEquipment(2));
        // A shared handle to the worn record, needed because s.Weapon is emptied by the move and
        // identity is compared afterwards.
        EquipmentRef worn = s.Weapon.share();
        fill();
        for (int i : c.empty) equipment->eqs[size_t(i)] = EquipmentRef();
        frame();
        // Selects the worn piece and opens the panel through the static switch; the half second
        // lets the panel come into place so that its control can be tapped.
        sel->selectedEQ = worn;
        EquipmentUI::SwitchEQUI = true;
        frames(0.5);
        ASSERT_TRUE(detail("EquipmentUI")->child(DetailPanel::UnequipControl)->activeSelf());
        tap(detail("EquipmentUI")->child(DetailPanel::UnequipControl));
        if (c.lands < 0) {
            EXPECT_TRUE(s.Weapon == worn) << "kept on";
            continue;
        }
        EXPECT_TRUE(equipment->ReturnIndexEquipment(c.lands) == worn);
        EXPECT_EQ(s.Weapon->EquipmentID, 0);
        EXPECT_TRUE(sel->selectedEQ == worn);
        frame();
        EXPECT_TRUE(detail("EquipmentUI")->child(DetailPanel::EquipControl)->activeSelf()) << "back in the inventory: equip offered";
        // The record also carries its own slot index, which must agree with the place where it
        // landed after a frame.
        EXPECT_EQ(worn->EQPositionIndex, c.lands);
    }
}

// The attack is derived anew from what is worn: it rises after equipping and returns to the bare
// value after unequipping, so nothing of the bonus may remain.
TEST_F(Equipping, AWornWeaponCountsOnTheSlimeFromTheNextFrame) {
    selectSlime(0);
    Slime& s = slime(0);
    s.Weapon = EquipmentRef();
    frame();
    const float bare = s.PhysicalATK + s.MagicalATK;
    EquipmentRef sword = put(0, 2);
    // Both the base and the current attack are set, so the bonus is 500 whichever of the two is
    // read.
    sword->PhysicalAttackOrigin = sword->PhysicalAttack = 500;
    frame();  // the slot index keeper has seen it
    sel->selectedEQ = sword;
    equipControl()->EquipWeapon();
    frame();
    // The margin of 100 is well under the 500 on the weapon, so the check shows that the piece
    // counts without fixing the exact formula.
    EXPECT_GT(s.PhysicalATK + s.MagicalATK, bare + 100);
    // Unequipping acts on the selected record, so the selection is set to the worn one first.
    sel->selectedEQ = s.Weapon;
    unequipControl()->UnEquip();
    frame();
    EXPECT_FLOAT_EQ(s.PhysicalATK + s.MagicalATK, bare);
}

// The kind is matched as an exact string: "Accessories" fits, while "Accessory" and "weapon" do
// not. The same catalogue piece is used throughout with its kind overwritten, so the kind alone
// decides the slot.
TEST_F(Equipping, KindsGoToTheirOwnSlotAndOthersAreNotEquippable) {
    selectSlime(0);
    Slime& s = slime(0);
    struct Case {
        const char* kind;
        EquipmentRef Slime::*slot;  // none: not equippable
    } cases[] = {{"Weapon", &Slime::Weapon}, {"Accessories", &Slime::Accessory}, {"Aura", &Slime::Aura}, {"Accessory", nullptr}, {"weapon", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        s.Weapon = EquipmentRef();
        s.Accessory = EquipmentRef();
        s.Aura = EquipmentRef();
        EquipmentRef piece = put(2, 2, c.kind);
        frame();
        sel->selectedEQ = piece;
        equipControl()->EquipWeapon();
        // Exactly the expected slot may hold the piece. For a kind that cannot be equipped the
        // expected pointer is null and matches none of the three, so all must stay without it.
        for (auto slot : {&Slime::Weapon, &Slime::Accessory, &Slime::Aura}) EXPECT_EQ((s.*slot) == piece, slot == c.slot);
        // The piece stays in inventory slot 2 just when nothing accepted it, which rules out both
        // a lost and a doubled record.
        EXPECT_EQ(equipment->ReturnIndexEquipment(2) == piece, c.slot == nullptr);
    }
}

// Equipping needs a selected slime and a record that really lies in the inventory; otherwise both
// sides must stay as they are. The frame after put() lets the slot index be recorded, so the
// missing slime is the one reason for the first refusal.
TEST_F(Equipping, NothingMovesWithoutASlimeOrForARecordNotInItsSlot) {
    EquipmentRef piece = put(2, 2);
    frame();
    sel->selectedEQ = piece;
    equipControl()->EquipWeapon();  // no slime selected
    EXPECT_TRUE(equipment->ReturnIndexEquipment(2) == piece);

    selectSlime(0);
    Slime& s = slime(0);
    EquipmentRef weapon = s.Weapon.share();
    // A catalogue record, and a piece another slime wears, are not the inventory's to give.
    for (const std::shared_ptr<Equipment>& other : {equipmentDb->ReturnIndexEquipment(3).share(), slime(1).Weapon.share()}) {
        sel->selectedEQ = other;
        equipControl()->EquipWeapon();
        EXPECT_TRUE(s.Weapon == weapon);
        EXPECT_TRUE(equipment->ReturnIndexEquipment(2) == piece);
        // Taking off what this slime does not wear would leave one record in two places.
        unequipControl()->UnEquip();
        EXPECT_TRUE(s.Weapon == weapon);
        // Slot 0 was empty before and still is, so the refused unequip did not add the foreign
        // record to the inventory.
        EXPECT_EQ(equipment->FindEmptyFirstIndex(), 0);
    }
}

// Taps in the status panel select the worn records themselves, and the details panel then unequips
// from there just as it does for a piece chosen in the inventory.
TEST_F(Equipping, TheStatusPanelOpensTheWornRecordsAndUnequipsFromThere) {
    selectSlime(1);
    tap(scene.Find("ButtonSlimeStatus"));
    frames(0.6);
    GameObject* status = scene.Find("SlimeStatusUI");
    ASSERT_TRUE(status);
    Slime& s = slime(1);
    // Taken before the taps, since the slime's slot is empty by the time the record is looked for
    // in the inventory.
    EquipmentRef weapon = s.Weapon.share();
    tapNamed("Weapon", status);
    EXPECT_TRUE(sel->selectedEQ == weapon);
    EXPECT_TRUE(EquipmentUI::SwitchEQUI);
    tapNamed("Core", status);
    EXPECT_TRUE(sel->selectedCore == s.UsedCore);
    EXPECT_TRUE(CoreUI::SwitchCoreUI);
    EXPECT_FALSE(EquipmentUI::SwitchEQUI) << "one panel at a time";
    // An empty slot leaves the panels as they were.
    s.Accessory = EquipmentRef();
    tapNamed("Accessory", status);
    EXPECT_TRUE(CoreUI::SwitchCoreUI);
    EXPECT_FALSE(EquipmentUI::SwitchEQUI);

    tapNamed("Weapon", status);
    frames(0.5);
    GameObject* panel = detail("EquipmentUI");
    ASSERT_TRUE(panel->child(DetailPanel::UnequipControl)->activeSelf()) << "a worn weapon offers unequip";
    tap(panel->child(DetailPanel::UnequipControl));
    EXPECT_EQ(s.Weapon->EquipmentID, 0);
    // Slot 0 is the first empty one here, so the weapon lands there as the same object.
    EXPECT_TRUE(equipment->ReturnIndexEquipment(0) == weapon);
    frame();
    EXPECT_TRUE(panel->child(DetailPanel::EquipControl)->activeSelf()) << "and equip from the next frame";
}

}  // namespace
