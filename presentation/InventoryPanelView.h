#pragma once
#include "platform/core/Graphics.h"

// What the inventory panel shows: the player's cores, materials or equipment as a grid of icons
// (with stack sizes and reinforcement levels), chosen by the panel's tabs. Display only; the
// panel slides with TransformUI.
class InventoryPanelView : public gg::BehaviourOf<InventoryPanelView> {
public:
    enum class Tab { Cores, Materials, Equipment };
    Tab tab = Tab::Materials;
    gg::Ref<gg::GameObject> Grid;   // cells: child i has an icon (child 0) and a label (child 1)
    gg::Ref<gg::GameObject> Count;  // "12 / 40"
    gg::Ref<gg::GameObject> CoreInv, MaterialInv, EquipmentInv;
    std::vector<gg::Ref<gg::GameObject>> Tabs;  // by Tab; the chosen one is lit
    void Update() override;
};
