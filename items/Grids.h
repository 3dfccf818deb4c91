#pragma once
// The inventory grids and drag-and-drop, and the small item displays outside them.
//
// A grid's content object holds one slot per inventory slot; slot i shows record i and is
// refreshed every frame, except the slot whose icon is being dragged. Slot layout: the slot (drop
// target, tap handler) -> 0 icon (drag source) -> 0 level or amount, 1 rank; the slot's third
// ancestor is "ScrollViewCore", "ScrollViewMaterial" or "ScrollViewEquipment".
// Dragging an icon onto another slot of the same grid swaps the two slots.
#include <functional>
#include <vector>

#include "platform/core/Graphics.h"
#include "records/Records.h"

class CoreInventory;
class MaterialInventory;
class EquipmentInventory;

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

// Told where a dragged item was let go (the interface element under the pointer, or none), after
// any drop target there has had it, so that a place that takes no such item can say so. Wiring
// set by the scene, not game state.
struct DropTold {
    static inline std::function<void(gg::GameObject& icon, gg::GameObject* under)> Hook;
};

// Drag sources, on an item icon. The icon follows the pointer above everything (under
// "Canvas1") only while its slot holds an item, and goes home when the drag ends. Each kind
// names its slot index field, the grid it pauses and the record that must be filled.
template <class Self>
class DragSource : public gg::BehaviourOf<Self>, public gg::IBeginDragHandler, public gg::IDragHandler, public gg::IEndDragHandler {
public:
    gg::Ref<gg::Behaviour> dragRectTransform;  // the icon's own image
    gg::Ref<gg::GameObject> canvas;            // whose scale factor converts pointer movement
    gg::Ref<gg::GameObject> UICanvas;          // "Canvas1"
    gg::Ref<gg::GameObject> Slot;
    gg::Ref<gg::GameObject> OriginalParent;

    void Start() override;
    void OnBeginDrag(gg::PointerEvent&) override;
    void OnDrag(gg::PointerEvent& e) override;
    void OnEndDrag(gg::PointerEvent&) override;

private:
    Self& self() { return static_cast<Self&>(*this); }
    bool holdsItem();
};

class Dragger : public DragSource<Dragger> {
public:
    int parentIndex = 0;
    int& index() { return parentIndex; }
    static int& dragging();
    static constexpr const char* kInventory = "CoreInventory";
};
class DraggerE : public DragSource<DraggerE> {
public:
    int parentIndexE = 0;
    int& index() { return parentIndexE; }
    static int& dragging();
    static constexpr const char* kInventory = "EquipmentInventory";
};
class DraggerM : public DragSource<DraggerM> {
public:
    int parentIndexM = 0;
    int& index() { return parentIndexM; }
    static int& dragging();
    static constexpr const char* kInventory = "MaterialInventory";
};
// The slime creator's core icon: a drag source for the creator's own drop target. It pauses the
// core grid, as a core drag does.
class DraggerFromSC : public DragSource<DraggerFromSC> {
public:
    int parentIndex = 0;
    int& index() { return parentIndex; }
    static int& dragging();
    static constexpr const char* kInventory = "CoreInventory_Creator";
    static constexpr bool kFixedSlot = true;  // always its holder's slot 0
};

// Drop targets, on a slot: a drop of an icon of the same grid swaps the two slots.
class Dropping : public gg::BehaviourOf<Dropping>, public gg::IDropHandler {
public:
    int FromIndex = 0, ToIndex = 0;
    gg::Ref<gg::GameObject> Database;
    CoreRef Alter{nullptr};
    void Start() override { ToIndex = gameObject().siblingIndex(); }
    void OnDrop(gg::PointerEvent& e) override;
};
class DroppingE : public gg::BehaviourOf<DroppingE>, public gg::IDropHandler {
public:
    int FromIndexE = 0, ToIndexE = 0;
    gg::Ref<gg::GameObject> Database;
    EquipmentRef AlterE{nullptr};
    void Start() override { ToIndexE = gameObject().siblingIndex(); }
    void OnDrop(gg::PointerEvent& e) override;
};
class DroppingM : public gg::BehaviourOf<DroppingM>, public gg::IDropHandler {
public:
    int FromIndexM = 0, ToIndexM = 0;
    gg::Ref<gg::GameObject> Database;
    MaterialRef AlterM{nullptr};
    void Start() override { ToIndexM = gameObject().siblingIndex(); }
    void OnDrop(gg::PointerEvent& e) override;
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

// The slime creator's core or material icon: 0 image -> 0 "+level" or rank, 1 rank.
class ImageUpdateForSC : public gg::BehaviourOf<ImageUpdateForSC> {
public:
    gg::Ref<gg::GameObject> StoreCore, SotreMaterial;  // the creator's one-slot holders
    bool IsItMaterialOrCore = false;                   // true: the core
    void Update() override;
    static gg::Color SetTheColor(const std::string& Rank);
};

// A core icon bound to the core inventory slot its object's name gives ("3").
class CoreImageChanger : public gg::BehaviourOf<CoreImageChanger> {
public:
    gg::Ref<gg::Behaviour> ItemImage;  // the image shown (this object's when unset)
    int SlotIndex = -1;
    CoreRef core{nullptr};
    gg::Ref<gg::GameObject> Inventory;  // "CoreInventory"
    void Update() override;
};

// On the slime's weapon holder: child 0 shows the worn weapon, its child 0 glows by level.
class BowImageChanger : public gg::BehaviourOf<BowImageChanger> {
public:
    gg::Sprite WeaponImage;
    int LevelOfWeapon = 0;
    gg::Sprite EmptyWeapon;
    gg::Ref<gg::Behaviour> m_System;  // the glow (a ParticleGlow)
    void Start() override;
    void Update() override;
    // The glow colour of a weapon level; false below 7 (no glow).
    static bool GlowColor(int level, gg::Color& out);
};

// "12 / 40": how full the inventory of the grid shown is.
class InventoryCount : public gg::BehaviourOf<InventoryCount> {
public:
    gg::Ref<gg::GameObject> Views[3];        // the core, material and equipment grids
    gg::Ref<gg::GameObject> Inventories[3];  // their inventories
    void Update() override;
};
