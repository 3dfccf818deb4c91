#pragma once
// The inventory screen: the inventory panel with its three grids and tab bar, the three item
// details panels with their sale confirmations and the material sell panel, the item selection
// "SelectedItem", the rank colours "ColorCon" and the drag layer "Canvas1".
//
//   "Canvas" -> "InventoryUI" -> 0 title, 1 count, 2 tab bar,
//        3 "ScrollViewCore" / 4 "ScrollViewMaterial" / 5 "ScrollViewEquipment" -> 0 viewport -> 0 content -> slots
//   "DetailCanvas" -> "CoreUI", "MaterialUI", "EquipmentUI" (layouts in items/SelectedItem.h),
//        "CoreSellConfirm", "EquipmentSellConfirm", "MaterialSellUI"
//   "Canvas1": icons being dragged, above everything
#include "platform/core/Scene.h"

// Needs "Canvas", the player's inventories and "SoundSources". Returns the inventory panel.
gg::GameObject* BuildInventoryScreen(gg::Scene& s, gg::GameObject* canvas);

// Sorting orders: the details panels over the home-screen panels, drags over everything but fades.
inline constexpr int kDetailCanvasOrder = 12;
inline constexpr int kDragCanvasOrder = 60;
