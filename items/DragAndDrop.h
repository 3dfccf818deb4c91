#pragma once
// Dragging item icons between the slots of a grid: the drag sources on the icons and the drop
// targets on the slots.
#include <functional>
#include <vector>

#include "platform/core/Graphics.h"
#include "records/Records.h"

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

// Drags a core icon between the slots of the core grid.
class Dragger : public DragSource<Dragger> {
public:
    int parentIndex = 0;
    int& index() { return parentIndex; }
    static int& dragging();
    static constexpr const char* kInventory = "CoreInventory";
};

// Drags an equipment icon between the slots of the equipment grid.
class DraggerE : public DragSource<DraggerE> {
public:
    int parentIndexE = 0;
    int& index() { return parentIndexE; }
    static int& dragging();
    static constexpr const char* kInventory = "EquipmentInventory";
};

// Drags a material icon between the slots of the material grid.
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

// Swaps two equipment slots when an equipment icon is dropped on one.
class DroppingE : public gg::BehaviourOf<DroppingE>, public gg::IDropHandler {
public:
    int FromIndexE = 0, ToIndexE = 0;
    gg::Ref<gg::GameObject> Database;
    EquipmentRef AlterE{nullptr};
    void Start() override { ToIndexE = gameObject().siblingIndex(); }
    void OnDrop(gg::PointerEvent& e) override;
};

// Swaps two material slots when a material icon is dropped on one.
class DroppingM : public gg::BehaviourOf<DroppingM>, public gg::IDropHandler {
public:
    int FromIndexM = 0, ToIndexM = 0;
    gg::Ref<gg::GameObject> Database;
    MaterialRef AlterM{nullptr};
    void Start() override { ToIndexM = gameObject().siblingIndex(); }
    void OnDrop(gg::PointerEvent& e) override;
};
