/*
 * Redraws the whole grid from the chosen tab's inventory on each Update and keeps no copy, so a
 * changed tab or item shows at the next one. The three branches walk their slots through one
 * shared fill step, which both draws and counts them.
 */
#include "presentation/InventoryPanelView.h"

#include "items/Inventories.h"

using namespace gg;

namespace {
void showCell(GameObject* cell, const Sprite& icon, const std::string& label) {
    if (!cell) return;
    GameObject* iconObj = cell->child(0);
    GameObject* labelObj = cell->child(1);
    if (iconObj) {
        // An empty sprite hides the icon, which is how a cell is cleared.
        iconObj->SetActive(bool(icon));
        if (auto* img = iconObj->GetComponent<UIImage>()) img->sprite = icon;
    }
    if (labelObj)
        if (auto* t = labelObj->GetComponent<Text>()) t->text = label;
}
}  // namespace

void InventoryPanelView::Update() {
    for (size_t t = 0; t < Tabs.size(); ++t)
        if (auto* b = Tabs[t] ? Tabs[t]->GetComponent<Button>() : nullptr)
            b->normalColor = int(t) == int(tab) ? Color::White() : Color{0.72f, 0.68f, 0.66f, 1};
    if (!Grid) return;
    int cells = Grid->childCount();
    int used = 0, slots = 0;
    auto fill = [&](int i, bool empty, const Sprite& icon, const std::string& label) {
        // Slots count even past the last cell: 50 slots with 12 filled in a 40-cell grid read "12
        // / 50", and the last 10 are not drawn.
        ++slots;
        if (!empty) ++used;
        if (i < cells) showCell(Grid->child(i), empty ? Sprite{} : icon, empty ? std::string() : label);
    };
    int i = 0;
    if (tab == Tab::Cores) {
        if (auto* inv = CoreInv ? CoreInv->GetComponent<CoreInventory>() : nullptr)
            for (auto& c : inv->cores) {
                bool empty = !c || c->coreID == 0;
                // Level 0 gets no label, level 3 gets "+3". The empty test comes first because c
                // may be null.
                fill(i++, empty, empty ? Sprite{} : c->itemImage, empty || c->coreLevel == 0 ? "" : "+" + std::to_string(c->coreLevel));
            }
    } else if (tab == Tab::Materials) {
        if (auto* inv = MaterialInv ? MaterialInv->GetComponent<MaterialInventory>() : nullptr)
            for (auto& m : inv->materials) {
                bool empty = !m || m->materialID == 0;
                fill(i++, empty, empty ? Sprite{} : m->MaterialImage, empty ? "" : std::to_string(m->Amount));
            }
    } else {
        if (auto* inv = EquipmentInv ? EquipmentInv->GetComponent<EquipmentInventory>() : nullptr)
            for (auto& e : inv->eqs) {
                bool empty = !e || e->EquipmentID == 0;
                fill(i++, empty, empty ? Sprite{} : e->EquipmentImage, empty || e->EqLevel == 0 ? "" : "+" + std::to_string(e->EqLevel));
            }
    }
    // i carries on from the last slot, so cells left over from a longer tab are cleared; with no
    // inventory found, the whole grid is.
    for (; i < cells; ++i) showCell(Grid->child(i), {}, "");
    if (Count)
        if (auto* t = Count->GetComponent<Text>()) t->text = std::to_string(used) + " / " + std::to_string(slots);
}
