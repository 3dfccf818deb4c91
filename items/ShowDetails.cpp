/*
 * Guards the Show helpers of SelectedItem for callers that hold just an object and a record: a
 * missing object, component or record makes the call do nothing. It also closes panels that show
 * records for information.
 */
#include "items/ShowDetails.h"

#include "items/DetailSwitches.h"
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

void CloseShownDetails(gg::Scene& scene) {
    SelectedItem* sel = SelectedItem::Find(scene);
    if (!sel) return;
    // Each kind is judged by its own selected record. Only the switch is cleared; the selection
    // itself remains.
    if (sel->selectedMT && sel->selectedMT->IsThisDesc) MaterialUI::SwitchMaterialUI = false;
    if (sel->selectedEQ && sel->selectedEQ->IsThisDesc) EquipmentUI::SwitchEQUI = false;
    if (sel->selectedCore && sel->selectedCore->IsThisDesc) CoreUI::SwitchCoreUI = false;
}
