/*
 * Lets item icons be dragged from slot to slot and turns a drop into a sort call on the matching
 * inventory. OnBeginDrag publishes the slot index through dragging() and stops the icon from
 * catching raycasts, OnDrag moves the icon, and OnEndDrag writes -1 and undoes both changes. Only
 * inventory records change places: the icon goes back to the parent it had in Start. The two sides
 * meet through the index stored on the drag source, which a drop target reads as its from-index.
 */
#include "items/DragAndDrop.h"

#include <charconv>

#include "items/Grids.h"
#include "items/Inventories.h"
#include "items/PanelParts.h"
#include "items/SelectedItem.h"
#include "slimes/SlimeState.h"

using namespace gg;
using namespace panel_parts;

// Returned by reference because DragSource writes through it: the slot index while a drag runs, -1
// once it ends.
int& Dragger::dragging() { return SlotImport::IsDragging; }

int& DraggerE::dragging() { return SlotImportE::IsDraggingE; }

int& DraggerM::dragging() { return SlotImportM::IsDraggingM; }

int& DraggerFromSC::dragging() { return SlotImport::IsDragging; }

// ---- drop targets

void Dropping::OnDrop(PointerEvent& e) {
    auto* src = e.pointerDrag ? e.pointerDrag->GetComponent<Dragger>() : nullptr;
    auto* inv = InventoryOn<CoreInventory>(Database);
    if (!src || !inv) return;
    // The index saved in Start is used because a carried icon hangs under the canvas by now, so
    // its current parent no longer tells the slot.
    FromIndex = src->parentIndex;
    if (inv->ReturnIndexCore(FromIndex)->coreID == 0) return;
    // Taken before the sort, after which FromIndex may name a different record.
    Alter = inv->ReturnIndexCore(FromIndex);
    inv->CoreSort(FromIndex, ToIndex);
}

void DroppingE::OnDrop(PointerEvent& e) {
    auto* src = e.pointerDrag ? e.pointerDrag->GetComponent<DraggerE>() : nullptr;
    auto* inv = InventoryOn<EquipmentInventory>(Database);
    if (!src || !inv) return;
    FromIndexE = src->parentIndexE;
    AlterE = inv->ReturnIndexEquipment(FromIndexE);
    inv->EquipmentSort(FromIndexE, ToIndexE);
}

void DroppingM::OnDrop(PointerEvent& e) {
    auto* src = e.pointerDrag ? e.pointerDrag->GetComponent<DraggerM>() : nullptr;
    auto* inv = InventoryOn<MaterialInventory>(Database);
    if (!src || !inv) return;
    FromIndexM = src->parentIndexM;
    if (inv->ReturnIndexMaterial(FromIndexM)->materialID == 0) return;
    AlterM = inv->ReturnIndexMaterial(FromIndexM);
    inv->MaterialSort(FromIndexM, ToIndexM);
}

// ---- drag sources

namespace {
// The unnamed last parameter is never read; its type alone picks the overload for the drag source.
bool filledAt(GameObject& holder, int i, Dragger*) {
    auto* inv = holder.GetComponent<CoreInventory>();
    return inv && i < inv->ReturnLength() && inv->ReturnIndexCore(i)->coreID != 0;
}
// Slot 0 is tested whatever i is, since this source's index comes from its place in the hierarchy
// and not from the inventory.
bool filledAt(GameObject& holder, int i, DraggerFromSC*) {
    auto* inv = holder.GetComponent<CoreInventory>();
    return inv && inv->ReturnLength() > 0 && inv->ReturnIndexCore(0)->coreID != 0 && i >= 0;
}
bool filledAt(GameObject& holder, int i, DraggerE*) {
    auto* inv = holder.GetComponent<EquipmentInventory>();
    return inv && i < inv->ReturnLength() && inv->ReturnIndexEquipment(i)->EquipmentID != 0;
}
bool filledAt(GameObject& holder, int i, DraggerM*) {
    auto* inv = holder.GetComponent<MaterialInventory>();
    return inv && i < inv->ReturnLength() && inv->ReturnIndexMaterial(i)->materialID != 0;
}

Graphic* graphicOf(const Ref<Behaviour>& b) { return dynamic_cast<Graphic*>(b.get()); }
}  // namespace

template <class Self>
void DragSource<Self>::Start() {
    GameObject& icon = this->gameObject();
    OriginalParent = icon.parent();
    Slot = icon.parent();
    // The slot's place among its siblings serves as the inventory index, so the third slot stands
    // for record 2; slots must keep the order of the records.
    self().index() = icon.parent() ? icon.parent()->siblingIndex() : 0;
    if (!dragRectTransform) dragRectTransform = Ref<Behaviour>(icon.template GetComponent<UIImage>());
}

template <class Self>
bool DragSource<Self>::holdsItem() {
    Scene* s = this->gameObject().scene();
    GameObject* holder = s ? s->Find(Self::kInventory) : nullptr;
    return holder && filledAt(*holder, self().index(), static_cast<Self*>(this));
}

template <class Self>
void DragSource<Self>::OnBeginDrag(PointerEvent&) {
    Self::dragging() = self().index();
    if (Scene* s = this->gameObject().scene()) UICanvas = s->Find("Canvas1");
    // The slot under the pointer, not the icon, must receive the drop.
    if (Graphic* g = graphicOf(dragRectTransform)) g->raycastTarget = false;
}

template <class Self>
void DragSource<Self>::OnDrag(PointerEvent& e) {
    // Asked on every move, so an icon whose record vanishes in mid-drag stops following until
    // OnEndDrag takes it home.
    if (!holdsItem()) return;
    GameObject& icon = this->gameObject();
    if (UICanvas && icon.parent() != UICanvas.get()) {
        icon.SetParent(UICanvas.get());
        icon.SetAsLastSibling();
        icon.SetLocalScale({1.15f, 1.15f, 1});  // lifted off the grid
    }
    // Pointer movement is divided by the canvas scale: 30 units at a factor of 1.5 move the icon
    // by 20. Without a canvas or a positive factor the scale stays 1.
    float scale = 1;
    if (auto* c = canvas ? canvas->GetComponent<Canvas>() : nullptr) scale = c->scaleFactor > 0 ? c->scaleFactor : 1;
    Vec3 p = icon.localPosition();
    p.x += e.delta.x / scale;
    p.y += e.delta.y / scale;
    icon.SetLocalPosition(p);
}

template <class Self>
void DragSource<Self>::OnEndDrag(PointerEvent& e) {
    Self::dragging() = -1;
    GameObject& icon = this->gameObject();
    // Only an icon that moved carried an item (an empty slot's icon stays put).
    if (DropTold::Hook && OriginalParent && icon.parent() != OriginalParent.get()) DropTold::Hook(icon, e.pointerCurrentRaycast);
    // Must come after the hook, which tells a carried icon by its changed parent.
    if (OriginalParent && icon.parent() != OriginalParent.get()) {
        icon.SetParent(OriginalParent.get(), false);
        icon.SetSiblingIndex(0);
    }
    icon.SetLocalPosition({0, 0, icon.localPosition().z});
    icon.SetLocalScale({1, 1, 1});
    if (Graphic* g = graphicOf(dragRectTransform)) g->raycastTarget = true;
}

// The member templates are defined in this source file, so each kind of drag source needs its
// instantiation here to link.
template class DragSource<Dragger>;
template class DragSource<DraggerE>;
template class DragSource<DraggerM>;
template class DragSource<DraggerFromSC>;
