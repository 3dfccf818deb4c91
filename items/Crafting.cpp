/*
 * Runs the crafting panel, from filling in the recipe rows to swapping materials for a product.
 * Each row's CraftingItemsSlot holds the recipe, and the behaviours on its requirement rows,
 * product icon and craft control find it by climbing the object tree. A craft goes from
 * CreateTheItemCraft through EnoughMT to CreateItemOfCraft, which tests materials and room before
 * it changes an inventory. CraftingSwit decides which way the panel slides.
 */
#include "items/Crafting.h"


#include <cmath>

#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "items/PanelParts.h"
#include "items/RequiredMaterial.h"
#include "items/ShowDetails.h"
#include "platform/core/Graphics.h"
#include "presentation/Motion.h"
#include "presentation/SendingMessage.h"
#include "presentation/SoundController.h"

using namespace gg;
using panel_parts::InventoryOn;

namespace {

// A null object or an index out of range gives null, so calls can be nested down a path without a
// check at each level.
GameObject* childAt(GameObject* o, int i) { return o && i >= 0 && i < o->childCount() ? o->child(i) : nullptr; }

SoundController* soundOn(const Ref<GameObject>& o) { return o ? o->GetComponent<SoundController>() : nullptr; }

Ref<GameObject> findSound(GameObject& o) { return o.scene()->Find("SoundSources"); }

void showIcon(GameObject* icon, const Sprite& picture) {
    if (auto* img = icon ? icon->GetComponent<UIImage>() : nullptr) img->sprite = picture;
}

}  // namespace

// ---- recipe row

void CraftingItemsSlot::Start() {
    // Requirement row i under child 2 -> 0 -> 0 belongs to RequireMT[i]; an empty entry is skipped
    // without shifting the ones after it.
    GameObject* rows = childAt(childAt(childAt(&gameObject(), 2), 0), 0);
    for (size_t i = 0; i < RequireMT.size(); ++i) {
        if (!RequireMT[i]) continue;
        FillMaterialDisplay(*RequireMT[i], MTDatabaseOrigin.get());
        showIcon(childAt(childAt(rows, int(i)), 1), RequireMT[i]->MaterialImage);
    }
    Sprite picture;
    if (TypeOfItem == 1 && CreationMT) {
        FillMaterialDisplay(*CreationMT, MTDatabaseOrigin.get());
        picture = CreationMT->MaterialImage;
    } else if (TypeOfItem == 2 && CreationEQ) {
        auto* cat = InventoryOn<EquipmentInventory>(EQDatabaseOrigin);
        const int id = CreationEQ->EquipmentID;
        // The identifier doubles as the catalogue index: id 7 takes eqs[7], and that entry is what
        // a later craft passes to AddEq. An id outside the catalogue leaves the row's own record
        // in place.
        if (cat && id >= 0 && id < int(cat->eqs.size())) CreationEQ = cat->eqs[size_t(id)];
        picture = CreationEQ->EquipmentImage;
    } else if (TypeOfItem == 3 && CreationCore) {
        auto* cat = InventoryOn<CoreInventory>(CoreDatabaseOrigin);
        const int id = CreationCore->coreID;
        if (cat && id >= 0 && id < int(cat->cores.size())) CreationCore = cat->cores[size_t(id)];
        picture = CreationCore->itemImage;
    }
    // With no product set, the picture is still a default Sprite, which replaces whatever the icon
    // showed.
    showIcon(childAt(childAt(&gameObject(), 1), 1), picture);
}

// An empty entry makes the whole recipe impossible, although Start and the removal merely skip it.
// A recipe with no entries passes. With Amount 5, a count of 4 fails and 5 is enough.
bool CraftingItemsSlot::EnoughMT() const {
    auto* inv = InventoryOn<MaterialInventory>(MTDB);
    if (!inv) return false;
    // Each requirement against the whole stack on its own: two naming one material are not added.
    for (const auto& r : RequireMT) {
        if (!r || !inv->IsThereSuchMaterial(r->materialID)) return false;
        if (inv->HowManyItems(r->materialID) < r->Amount) return false;
    }
    return true;
}

// Checks no amounts itself, so call it only after EnoughMT has passed.
void CraftingItemsSlot::RemoveItemsFromInvCrafting() {
    auto* inv = InventoryOn<MaterialInventory>(MTDB);
    if (!inv) return;
    for (const auto& r : RequireMT)
        if (r) inv->RemoveMaterial(*r, r->Amount);
}

bool CraftingItemsSlot::CreateItemOfCraft() {
    // Tested here too, so that a caller who skipped EnoughMT cannot start a removal without the
    // materials.
    if (!EnoughMT()) return false;
    switch (TypeOfItem) {
        case 1: {
            // A free slot is needed even when the product already has a stack.
            auto* inv = InventoryOn<MaterialInventory>(MTDB);
            // Every refusal comes before the removal, so false means that nothing was taken. The
            // slot is also looked for before the removal, so one that the recipe itself would
            // empty does not count as room.
            if (!inv || !CreationMT || inv->FindEmptyFirstIndex() == -1) return false;
            RemoveItemsFromInvCrafting();
            inv->AddMaterial(*CreationMT);
            if (OnCrafted) OnCrafted();
            return true;
        }
        case 2: {
            auto* inv = InventoryOn<EquipmentInventory>(EQDB);
            // Room is needed in the equipment inventory, while the materials still leave MTDB.
            if (!inv || !CreationEQ || inv->FindEmptyFirstIndex() == -1) return false;
            RemoveItemsFromInvCrafting();
            inv->AddEq(*CreationEQ);
            if (OnCrafted) OnCrafted();
            return true;
        }
        case 3: {
            auto* inv = InventoryOn<CoreInventory>(CoreDB);
            if (!inv || !CreationCore || inv->FindEmptyFirstIndex() == -1) return false;
            RemoveItemsFromInvCrafting();
            inv->AddCore(*CreationCore);
            if (OnCrafted) OnCrafted();
            return true;
        }
        default:
            return false;
    }
}

std::string CraftingItemsSlot::ProductName() const {
    if (TypeOfItem == 1 && CreationMT) return CreationMT->MaterialName;
    if (TypeOfItem == 2 && CreationEQ) return CreationEQ->EquipmentName;
    if (TypeOfItem == 3 && CreationCore) return CreationCore->coreName;
    return "The item";
}

// ---- requirement rows

void ClickRequireItem::Start() {
    GameObject* o = &gameObject();
    // Undoes the path used in CraftingItemsSlot::Start: up past the holder, child 0 and child 2 to
    // the recipe row. A shorter tree ends in null, and a ParentOb that is already set wins.
    for (int i = 0; i < 4 && o; ++i) o = o->parent();
    if (!ParentOb) ParentOb = o;
    if (!SoundDB) SoundDB = findSound(gameObject());
    if (!SelectedIT) SelectedIT = gameObject().scene()->Find("SelectedItem");
}

CraftingItemsSlot* ClickRequireItem::recipe() const { return ParentOb ? ParentOb->GetComponent<CraftingItemsSlot>() : nullptr; }

void ClickRequireItem::Update() {
    CraftingItemsSlot* r = recipe();
    const int i = gameObject().siblingIndex();
    // The sibling index picks the requirement; a row beyond the list, or with an empty entry,
    // keeps its last display.
    if (!r || i >= int(r->RequireMT.size()) || !r->RequireMT[size_t(i)]) return;
    const Material& need = *r->RequireMT[size_t(i)];
    RequireAm = need.Amount;
    auto* inv = InventoryOn<MaterialInventory>(r->MTDB);
    // Counted afresh on each update, so the display follows a craft without being told; a missing
    // inventory counts as 0.
    HowManyAm = inv ? inv->HowManyItems(need.materialID) : 0;
    ShowRequirementCount(childAt(&gameObject(), 2), HowManyAm, RequireAm);
}

void ClickRequireItem::ClickRequireItems() {
    if (auto* s = soundOn(SoundDB)) s->CallCancelSound();
    CraftingItemsSlot* r = recipe();
    const int i = gameObject().siblingIndex();
    if (!r || i >= int(r->RequireMT.size())) return;
    ShowMaterialDetails(SelectedIT.get(), r->RequireMT[size_t(i)]);
}

// ---- product icon

void CratingItemDesc::Start() {
    if (!SoundDB) SoundDB = findSound(gameObject());
    if (!SelecItem) SelecItem = gameObject().scene()->Find("SelectedItem");
}

void CratingItemDesc::ClickCratingItem() {
    if (auto* s = soundOn(SoundDB)) s->CallCancelSound();
    GameObject* p = gameObject().parent();
    auto* r = p ? p->GetComponent<CraftingItemsSlot>() : nullptr;
    // The icon sits one level below the row's child 1.
    if (!r && p && p->parent()) r = p->parent()->GetComponent<CraftingItemsSlot>();
    if (!r) return;
    switch (r->TypeOfItem) {
        case 1: ShowMaterialDetails(SelecItem.get(), r->CreationMT); break;
        case 2: ShowEquipmentDetails(SelecItem.get(), r->CreationEQ); break;
        case 3: ShowCoreDetails(SelecItem.get(), r->CreationCore); break;
        default: break;
    }
}

// ---- craft control

void CreateCraftItem::Start() {
    if (!ParentGB) ParentGB = gameObject().parent();
    if (!SoundDB) SoundDB = findSound(gameObject());
}

void CreateCraftItem::CreateTheItemCraft() {
    auto* r = ParentGB ? ParentGB->GetComponent<CraftingItemsSlot>() : nullptr;
    // Too few materials end the tap here with neither sound nor message.
    if (!r || !r->EnoughMT()) return;
    // A craft refused for want of room says so, rather than sounding like a success.
    const bool made = r->CreateItemOfCraft();
    if (auto* s = soundOn(SoundDB)) made ? s->CallConfirmSound() : s->CallCancelSound();
    if (auto* m = Message ? Message->GetComponent<SendingMessage>() : nullptr)
        m->ActTheText(made ? r->ProductName() + " crafted: it is in your inventory." : "No room in the inventory for " + r->ProductName() + ".");
}

// ---- tabs and panel

void CraftButtonSetToggle::Update() {
    auto set = [](const Ref<GameObject>& view, bool on) {
        // Switches a view only when its state differs, so SetActive is not repeated on every
        // update.
        if (view && view->activeSelf() != on) view->SetActive(on);
    };
    set(MaterialView, MaterialToggleOn);
    set(EquipmentView, EquipmentViewToggleOn);
    set(CoreView, CoreViewToggleOn);
    set(BowView, BowToggleOn);
    set(StaffView, StaffToggleOn);
}

void CraftingTransformUI::Update() {
    // Both ends are read again on each update, so the slide follows the dummies if they move.
    if (OriginalDummy) Original = OriginalDummy->position();
    if (TargetDummy) Target = TargetDummy->position();
    details_.Follow(CraftingSwit, gameObject().scene());
    if (CraftingSwit) {
        SmoothMove(gameObject(), Target.xy());
        return;
    }
    const Vec3 p = gameObject().position();
    // Both axes must be within 0.3: an offset of 0.2 by 0.4 keeps the panel active. The move below
    // still runs in the update that deactivates it.
    if (std::abs(p.x - Original.x) <= 0.3f && std::abs(p.y - Original.y) <= 0.3f) gameObject().SetActive(false);
    SmoothMove(gameObject(), Original.xy());
}
