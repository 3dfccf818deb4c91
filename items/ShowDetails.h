#pragma once
// Opening a record in the item details panels of the item selection ("SelectedItem") for
// information: recipes' products and requirements, a raid's cost.
#include "platform/core/Scene.h"
#include "records/Records.h"

void ShowMaterialDetails(gg::GameObject* selectedItem, const MaterialRef& material);
void ShowEquipmentDetails(gg::GameObject* selectedItem, const EquipmentRef& equipment);
void ShowCoreDetails(gg::GameObject* selectedItem, const CoreRef& core);
