#pragma once
// The item inventories: fixed-size slot lists of cores, materials and equipment.
//
// The same three behaviours serve as the player's inventories ("CoreInventory", ...), as the item
// catalogues ("DatabaseCore", ...; the record with identifier i stands at index i) and as the
// creator's one-slot holders. A slot is empty when its record's identifier is 0. The length of a
// list is the inventory's capacity and never changes in play: operations replace the record at
// an index or change a record in place. Look-ups return the stored record itself (callers change
// it in place); the add operations always store a fresh copy, never the caller's record.
//
// An index outside the list is a caller's mistake; it is answered with an unstored empty record
// (look-ups) or ignored (swaps) instead of touching memory that is not there.
#include <vector>

#include "platform/core/Scene.h"
#include "records/Records.h"

// Holds a list of cores: the player's, a catalogue's or a one-slot holder's.
class CoreInventory : public gg::BehaviourOf<CoreInventory> {
public:
    std::vector<CoreRef> cores;
    CoreRef TempCore;  // scratch of the swap
    bool IsThisInventoryForUser = false;

    // Fills the list with `capacity` fresh empty records (building only).
    void SetCapacity(int capacity);

    int FindEmptyFirstIndex() const;  // -1 when full
    bool AddCore(const Core& _core);  // a copy into the first empty slot; false when full
    CoreRef ReturnIndexCore(int Index) const;
    int ReturnLength() const { return int(cores.size()); }
    void CoreSort(int Index1, int Index2);
    // A new record with the item's fields; it starts as a display copy, not equipped.
    static CoreRef DeepCopyCore(const Core& CORE);

    void Update() override;
};

// Holds a list of material stacks: the player's, a catalogue's or a one-slot holder's.
class MaterialInventory : public gg::BehaviourOf<MaterialInventory> {
public:
    std::vector<MaterialRef> materials;
    MaterialRef TempMaterial;
    bool IsThisInventoryForUser = false;

    void SetCapacity(int capacity);

    int FindEmptyFirstIndex() const;
    // ID 0 matches the first empty slot, as for any other identifier.
    bool IsThereSuchMaterial(int ID) const { return IsThereSuchMaterialReturnIndex(ID) != -1; }
    int IsThereSuchMaterialReturnIndex(int ID) const;
    int HowManyItems(int MaterialID) const;
    // One unit, whatever _material.Amount says. A new stack is made from _material with Amount 1,
    // after which _material.Amount is 0; raising an existing stack leaves _material alone.
    bool AddMaterial(Material& _material);
    // _material.Amount units onto the stack of that material, or as a new stack; a negative
    // amount is refused.
    bool AddMaterialAmount(const Material& _material);
    // All or nothing: false when there is no stack, too few units or a negative amount.
    bool RemoveMaterial(const Material& _material, int AmountOfRe);
    MaterialRef ReturnIndexMaterial(int Index) const;
    // The first stored record with that ID, or a fresh empty record that is stored nowhere.
    MaterialRef ReturnMaterialByID(int ID) const;
    int ReturnLength() const { return int(materials.size()); }
    void MaterialSort(int Index1, int Index2);
    static MaterialRef DeepCopyMT(const Material& MT);

    void Update() override;
};

// Holds a list of equipment: the player's, a catalogue's or a one-slot holder's.
class EquipmentInventory : public gg::BehaviourOf<EquipmentInventory> {
public:
    std::vector<EquipmentRef> eqs;
    EquipmentRef TempEq;
    bool IsThisInventoryForUser = false;

    void SetCapacity(int capacity);

    int FindEmptyFirstIndex() const;
    bool AddEq(const Equipment& _eq);
    EquipmentRef ReturnIndexEquipment(int Index) const;
    int ReturnLength() const { return int(eqs.size()); }
    void EquipmentSort(int Index1, int Index2);
    static EquipmentRef DeepCopyEQ(const Equipment& EQ);

    void Update() override;
};

// On a material inventory: gives its stacks the picture, name, rank, price and description of
// their catalogue entry every frame (saved materials carry only identifier and amount).
class ThisMaterialUpdate : public gg::BehaviourOf<ThisMaterialUpdate> {
public:
    gg::Ref<gg::GameObject> DatabaseMT;  // the material catalogue

    void Start() override;
    void Update() override;

private:
    int count_ = 0;  // slots refreshed: the capacity when first active
};
