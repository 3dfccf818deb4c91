#pragma once
#include <string>
// The workshop's crafting panel: recipe rows under five tabs that turn materials into one new
// material, piece of equipment or core.
//
// Layout of a recipe row (the builder makes it): child 1 -> child 1 is the product icon
// (CratingItemDesc), child 2 -> 0 -> 0 holds one requirement row per requirement, in order; in a
// requirement row (ClickRequireItem) child 1 is the icon and child 2 the count text. The craft
// control (CreateCraftItem) is a direct child of the row.
#include <vector>

#include "items/ShowDetails.h"
#include "platform/core/Scene.h"
#include "records/Records.h"

// One recipe row: shows what it needs and what is held, and crafts the item.
class CraftingItemsSlot : public gg::BehaviourOf<CraftingItemsSlot> {
public:
    std::vector<MaterialRef> RequireMT;  // materialID and Amount authored; display fields filled in
    bool IsThereEnoughMT = false;
    gg::Ref<gg::GameObject> MTDB;  // the player's material inventory
    int TypeOfItem = 1;            // 1 material, 2 equipment, 3 core
    static inline void (*OnCrafted)() = nullptr;  // told of every item made
    MaterialRef CreationMT;
    EquipmentRef CreationEQ;
    CoreRef CreationCore;
    gg::Ref<gg::GameObject> EQDB, CoreDB;
    gg::Ref<gg::GameObject> MTDatabaseOrigin, EQDatabaseOrigin, CoreDatabaseOrigin;

    void Start() override;
    void Update() override { IsThereEnoughMT = EnoughMT(); }
    bool EnoughMT() const;
    void RemoveItemsFromInvCrafting();
    bool CreateItemOfCraft();  // false when nothing was made (too few materials, no room)
    std::string ProductName() const;
};

// On each requirement row: shows held/required and opens the material when tapped.
class ClickRequireItem : public gg::BehaviourOf<ClickRequireItem> {
public:
    gg::Ref<gg::GameObject> SelectedIT;  // holder of SelectedItem
    int RequireAm = 0;
    int HowManyAm = 0;
    gg::Ref<gg::GameObject> ParentOb;  // the recipe row: the fourth ancestor
    gg::Ref<gg::GameObject> SoundDB;

    void Start() override;
    void Update() override;
    void ClickRequireItems();

private:
    CraftingItemsSlot* recipe() const;
};

// On the product icon of a recipe row.
class CratingItemDesc : public gg::BehaviourOf<CratingItemDesc> {
public:
    gg::Ref<gg::GameObject> SelecItem;
    gg::Ref<gg::GameObject> SoundDB;
    void Start() override;
    void ClickCratingItem();
};

// The craft control of a recipe row.
class CreateCraftItem : public gg::BehaviourOf<CreateCraftItem> {
public:
    gg::Ref<gg::GameObject> ParentGB;  // the recipe row
    gg::Ref<gg::GameObject> SoundDB;
    gg::Ref<gg::GameObject> Message;  // the message pop-up: what was made, or why not
    void Start() override;
    void CreateTheItemCraft();
};

// The tab bar: one of the five recipe lists shows at a time.
class CraftButtonSetToggle : public gg::BehaviourOf<CraftButtonSetToggle> {
public:
    gg::Ref<gg::GameObject> MaterialView, EquipmentView, CoreView, BowView, StaffView;
    static inline bool MaterialToggleOn = false, EquipmentViewToggleOn = false, CoreViewToggleOn = false, BowToggleOn = false,
                       StaffToggleOn = false;

    void Start() override { MaterialToggleOn = true; }
    void Update() override;
    void OnClickMatButton() { select(true, false, false, false, false); }
    void OnClickEQButton() { select(false, true, false, false, false); }
    void OnClickCoreButton() { select(false, false, true, false, false); }
    void OnClickBowButton() { select(false, false, false, true, false); }
    void OnClickStaffButton() { select(false, false, false, false, true); }
    static void ResetStatics() { MaterialToggleOn = EquipmentViewToggleOn = CoreViewToggleOn = BowToggleOn = StaffToggleOn = false; }

private:
    static void select(bool m, bool e, bool c, bool b, bool s) {
        MaterialToggleOn = m, EquipmentViewToggleOn = e, CoreViewToggleOn = c, BowToggleOn = b, StaffToggleOn = s;
    }
};

// The sliding crafting panel, open while CraftingSwit is set.
class CraftingTransformUI : public gg::BehaviourOf<CraftingTransformUI> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Vec3 Original{}, Target{};
    static inline bool CraftingSwit = false;
    void Update() override;
    void SetSwitValue() { CraftingSwit = !CraftingSwit; }
    static void ResetStatics() { CraftingSwit = false; }

private:
    DetailsCloseWithPanel details_;  // the details it opened close with it
};
