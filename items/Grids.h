#pragma once
// The inventory grids: their slots, the tab bar and the count of what they hold. Dragging
// between slots is in DragAndDrop.h, the item icons outside the grids in ItemIcons.h.
//
// A grid's content object holds one slot per inventory slot; slot i shows record i and is
// refreshed every frame, except the slot whose icon is being dragged. Slot layout: the slot (drop
// target, tap handler) -> 0 icon (drag source) -> 0 level or amount, 1 rank; the slot's third
// ancestor is "ScrollViewCore", "ScrollViewMaterial" or "ScrollViewEquipment".
// Dragging an icon onto another slot of the same grid swaps the two slots.
#include <vector>

#include "platform/core/Graphics.h"
#include "records/Records.h"

class CoreInventory;
class MaterialInventory;
class EquipmentInventory;

// Shows the core inventory in its grid, one slot per record.
class SlotImport : public gg::BehaviourOf<SlotImport> {
public:
    std::vector<gg::Ref<gg::GameObject>> slots;
    gg::Ref<gg::GameObject> Database;  // "CoreInventory"
    int Index = 0;
    static inline int IsDragging = -1;  // the slot whose icon is being dragged, -1 for none

    void Start() override;
    void Update() override;
    static void ResetStatics() { IsDragging = -1; }
};

// Shows the equipment inventory in its grid, one slot per record.
class SlotImportE : public gg::BehaviourOf<SlotImportE> {
public:
    std::vector<gg::Ref<gg::GameObject>> slots;
    gg::Ref<gg::GameObject> Database;  // "EquipmentInventory"
    int Index = 0;
    static inline int IsDraggingE = -1;

    void Start() override;
    void Update() override;
    static void ResetStatics() { IsDraggingE = -1; }
};

// Shows the material inventory in its grid, one slot per record.
class SlotImportM : public gg::BehaviourOf<SlotImportM> {
public:
    std::vector<gg::Ref<gg::GameObject>> slots;
    gg::Ref<gg::GameObject> Database;  // "MaterialInventory"
    int Index = 0;
    static inline int IsDraggingM = -1;

    void Start() override;
    void Update() override;
    static void ResetStatics() { IsDraggingM = -1; }
};

// The tab bar: one grid shown at a time. Tabs (optional) are lit for the grid shown.
class CoreButtonToggle : public gg::BehaviourOf<CoreButtonToggle> {
public:
    gg::Ref<gg::GameObject> CoreInventoryView, MaterialInventoryView, EqipmentInventoryView;
    std::vector<gg::Ref<gg::GameObject>> Tabs;  // cores, materials, equipment
    void onClickCoreToggle() { show(0); }
    void onClickMaterialToggle() { show(1); }
    void onClickEquipmentToggle() { show(2); }
    void Update() override;

private:
    void show(int which);
};

// "12 / 40": how full the inventory of the grid shown is.
class InventoryCount : public gg::BehaviourOf<InventoryCount> {
public:
    gg::Ref<gg::GameObject> Views[3];        // the core, material and equipment grids
    gg::Ref<gg::GameObject> Inventories[3];  // their inventories
    void Update() override;
};
