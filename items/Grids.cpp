/*
 * Copies the records of three inventories into their grid objects every frame, lights the tab of
 * the visible grid and writes how many slots are in use. Each grid's Start has to run first: it
 * gathers the content's children, and Update does nothing while their count is 0. Update then
 * pairs child i with record i and passes picture, level or amount, and rank to showSlot. The tabs
 * and the count keep no state of their own about the choice; they read it back from which view is
 * active.
 */
#include "items/Grids.h"

#include <charconv>

#include "items/Inventories.h"
#include "items/PanelParts.h"
#include "items/SelectedItem.h"
#include "slimes/SlimeState.h"
#include "items/DragAndDrop.h"

using namespace gg;
using namespace panel_parts;

namespace {

// The slots are counted once, at Start, so a child added to the content later is not refreshed.
void collect(GameObject& content, std::vector<Ref<GameObject>>& slots, int& count) {
    slots.clear();
    for (int i = 0; i < content.childCount(); ++i) slots.emplace_back(content.child(i));
    count = int(slots.size());
}

// The rank letters of the grids in the details panels' colours, so a grid reads at a glance.
void rankText(GameObject* o, const std::string& rank) {
    SetText(o, rank);
    Color c;
    // A rank without a colour, such as the empty text of an empty material slot, leaves the
    // label's colour as it was.
    if (!ColorControl::Default(rank, c)) return;
    if (auto* t = o ? o->GetComponent<Text>() : nullptr) t->color = c;
}

void showSlot(GameObject* slot, const Sprite& image, const std::string& first, const std::string& rank) {
    GameObject* icon = slot ? slot->child(0) : nullptr;
    if (!icon) return;
    SetIcon(icon, image);
    SetText(icon->child(0), first);
    rankText(icon->child(1), rank);
}

std::string levelText(int level) { return level != 0 ? "+" + std::to_string(level) : std::string(); }

}  // namespace

// ---- grids

void SlotImport::Start() { collect(gameObject(), slots, Index); }
void SlotImportE::Start() { collect(gameObject(), slots, Index); }
void SlotImportM::Start() { collect(gameObject(), slots, Index); }

void SlotImport::Update() {
    auto* inv = InventoryOn<CoreInventory>(Database);
    if (Index == 0 || !inv) return;
    for (int i = 0; i < Index; ++i) {
        if (i == IsDragging) continue;
        // With more slots than records, the look-up answers the surplus indexes with an unstored
        // empty record.
        CoreRef r = inv->ReturnIndexCore(i);
        showSlot(slots[size_t(i)].get(), r->itemImage, levelText(r->coreLevel), r->coreRank);
    }
}

void SlotImportE::Update() {
    auto* inv = InventoryOn<EquipmentInventory>(Database);
    if (Index == 0 || !inv) return;
    for (int i = 0; i < Index; ++i) {
        if (i == IsDraggingE) continue;
        EquipmentRef r = inv->ReturnIndexEquipment(i);
        showSlot(slots[size_t(i)].get(), r->EquipmentImage, levelText(r->EqLevel), r->EquipmentRank);
    }
}

void SlotImportM::Update() {
    auto* inv = InventoryOn<MaterialInventory>(Database);
    if (Index == 0 || !inv) return;
    for (int i = 0; i < Index; ++i) {
        if (i == IsDraggingM) continue;
        MaterialRef r = inv->ReturnIndexMaterial(i);
        const bool empty = r->materialID == 0;
        showSlot(slots[size_t(i)].get(), r->MaterialImage, empty ? "" : std::to_string(r->Amount), empty ? "" : r->MaterialRank);
    }
}

// ---- tabs

void CoreButtonToggle::show(int which) {
    SetActive(CoreInventoryView.get(), which == 0);
    SetActive(MaterialInventoryView.get(), which == 1);
    SetActive(EqipmentInventoryView.get(), which == 2);
}

void CoreButtonToggle::Update() {
    // This order has to match both the numbers show() takes and the order of Tabs.
    const GameObject* views[3] = {CoreInventoryView.get(), MaterialInventoryView.get(), EqipmentInventoryView.get()};
    for (size_t t = 0; t < Tabs.size() && t < 3; ++t)
        if (auto* b = Tabs[t] ? Tabs[t]->GetComponent<Button>() : nullptr)
            b->normalColor = views[t] && views[t]->activeSelf() ? Color::White() : Color{0.72f, 0.68f, 0.66f, 1};
}

// ---- the count

void InventoryCount::Update() {
    auto* text = GetComponent<Text>();
    for (int k = 0; k < 3 && text; ++k) {
        if (!Views[k] || !Views[k]->activeSelf() || !Inventories[k]) continue;
        int used = 0, all = 0;
        // Each object is asked for all three kinds, so only the pairing of Views and Inventories
        // by k matters. With 40 records, 12 of them with a non-zero identifier, the text is "12 /
        // 40".
        if (auto* c = Inventories[k]->GetComponent<CoreInventory>())
            for (auto& r : c->cores) all++, used += r->coreID != 0;
        if (auto* m = Inventories[k]->GetComponent<MaterialInventory>())
            for (auto& r : m->materials) all++, used += r->materialID != 0;
        if (auto* e = Inventories[k]->GetComponent<EquipmentInventory>())
            for (auto& r : e->eqs) all++, used += r->EquipmentID != 0;
        text->text = std::to_string(used) + " / " + std::to_string(all);
    }
}
