#include "items/ShowDetails.h"

#include "items/SelectedItem.h"

namespace {

SelectedItem* selectionOn(gg::GameObject* holder) { return holder ? holder->GetComponent<SelectedItem>() : nullptr; }

}  // namespace

void ShowMaterialDetails(gg::GameObject* selectedItem, const MaterialRef& material) {
    if (auto* sel = selectionOn(selectedItem); sel && material) sel->ShowMaterial(material);
}

void ShowEquipmentDetails(gg::GameObject* selectedItem, const EquipmentRef& equipment) {
    if (auto* sel = selectionOn(selectedItem); sel && equipment) sel->ShowEquipment(equipment);
}

void ShowCoreDetails(gg::GameObject* selectedItem, const CoreRef& core) {
    if (auto* sel = selectionOn(selectedItem); sel && core) sel->ShowCore(core);
}
