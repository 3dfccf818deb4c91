#pragma once
// Opening a record in the item details panels of the item selection ("SelectedItem") for
// information: recipes' products and requirements, a raid's cost.
#include "platform/core/Scene.h"
#include "records/Records.h"

void ShowMaterialDetails(gg::GameObject* selectedItem, const MaterialRef& material);
void ShowEquipmentDetails(gg::GameObject* selectedItem, const EquipmentRef& equipment);
void ShowCoreDetails(gg::GameObject* selectedItem, const CoreRef& core);

// Closes the details panels that show a record for information, as the panel that opened them
// closes; panels showing the player's own items stay.
void CloseShownDetails(gg::Scene& scene);

// Kept by a sliding panel: the frame its switch turns off, the details it opened close.
class DetailsCloseWithPanel {
public:
    void Follow(bool open, gg::Scene* scene) {
        if (!open && wasOpen_ && scene) CloseShownDetails(*scene);
        wasOpen_ = open;
    }

private:
    bool wasOpen_ = false;
};
