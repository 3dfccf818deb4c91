#include "items/ShowDetails.h"

#include "items/DetailSwitches.h"

void ShowMaterialDetails(gg::GameObject* selectedItem, const MaterialRef& material) {
    (void)selectedItem;
    (void)material;
    MaterialUI::SwitchMaterialUI = true;
}

void ShowEquipmentDetails(gg::GameObject* selectedItem, const EquipmentRef& equipment) {
    (void)selectedItem;
    (void)equipment;
    EquipmentUI::SwitchEQUI = true;
}

void ShowCoreDetails(gg::GameObject* selectedItem, const CoreRef& core) {
    (void)selectedItem;
    (void)core;
    CoreUI::SwitchCoreUI = true;
}
