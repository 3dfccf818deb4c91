#pragma once
// Equipping: moving a piece of equipment between the player's equipment inventory and a slot of
// the selected slime (Weapon, Accessory, Aura by its typeOfEQ). Records move, never copies: a
// piece is in exactly one place at a time, and an empty place holds an empty record.
#include "platform/core/Scene.h"
#include "records/Records.h"

// The slot a piece of that kind goes to on a slime, or none ("Accessory", singular, is none).
EquipmentRef* SlotForKind(Slime& slime, const std::string& typeOfEQ);

// On "EquipmentInventory": every record there knows its slot and is not worn.
class EuipmentIndexController : public gg::BehaviourOf<EuipmentIndexController> {
public:
    void Update() override;
};

// The equip control of the equipment panel: puts the shown inventory piece on the selected
// slime, swapping with what it wore (the piece taken off lands in the freed slot).
class EquipEquip : public gg::BehaviourOf<EquipEquip> {
public:
    gg::Ref<gg::GameObject> SC, SSItem;  // "SC" (slime selection), "SelectedItem"
    EquipmentRef weapon, aura, acc;      // the piece on its way, by slot
    gg::Ref<gg::GameObject> EQInventory;  // "EquipmentInventory"
    int Index = -1;
    EquipmentRef TempEQ;
    gg::Ref<gg::GameObject> SoundDB;

    void Start() override;
    void EquipWeapon();
};

// The unequip control: takes the shown piece off the selected slime into the first empty slot;
// with a full inventory nothing moves.
class UnEquipItem : public gg::BehaviourOf<UnEquipItem> {
public:
    gg::Ref<gg::GameObject> SC, SSItem;
    EquipmentRef weapon, aura, acc;
    gg::Ref<gg::GameObject> EQInventory;
    int Index = -1;
    EquipmentRef TempEQ;
    gg::Ref<gg::GameObject> SoundDB;

    void Start() override;
    void UnEquip();
};

// What a slime panel shows: the status panel implements it, and its item buttons read it.
class ShowsSlime {
public:
    virtual ~ShowsSlime() = default;
    virtual SlimeRef ShownSlime() const = 0;  // none while nothing was shown yet
};

// One of the status panel's four item buttons: opens the shown slime's worn weapon, accessory,
// aura or core in the details panel, alone. An empty slot leaves the panels as they were.
class ButtonWeaponSClick : public gg::BehaviourOf<ButtonWeaponSClick> {
public:
    SlimeRef slime{nullptr};
    gg::Ref<gg::GameObject> STItem;  // "SelectedItem"

    void Start() override;
    void Update() override;  // slime <- the ShowsSlime four levels up the parent chain
    void onClickThisWeapon();
    void onClickThisAcc();
    void onClickThisAura();
    void onClickUsedCore();

private:
    void openWorn(const EquipmentRef& piece);
};
