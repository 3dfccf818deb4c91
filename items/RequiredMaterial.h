#pragma once
// One material requirement shown with its held and required counts: a boss raid's entry cost.
#include "platform/core/Scene.h"
#include "records/Records.h"

// Child 2 -> child 1 of its object is the requirement's icon; the icon's child 0 the count text.
class RequiredMaterial : public gg::BehaviourOf<RequiredMaterial> {
public:
    MaterialRef RequireMT;  // materialID and Amount are authored; the rest comes from "DatabaseMT"
    bool IsThereEnoughMT = false;
    gg::Ref<gg::GameObject> MTDB;              // "MaterialInventory"
    gg::Ref<gg::GameObject> MTDatabaseOrigin;  // "DatabaseMT"
    int HowManyHas = 0;
    int HowManyRequired = 0;
    gg::Ref<gg::GameObject> SoundDB;  // "SoundSources"

    void Start() override;
    void Update() override;
    bool EnoughMT() const;
    void RemoveItemsFromInvCrafting();
};

// On the requirement's tappable child: opens the requirement in the material details panel.
class ItemDes : public gg::BehaviourOf<ItemDes> {
public:
    gg::Ref<gg::GameObject> SelecItem;  // "SelectedItem"
    gg::Ref<gg::GameObject> SoundDB;    // "SoundSources"
    void Start() override;
    void ClickReqItem();
};

// The count text of a requirement: "held/required", white when enough, red otherwise.
void ShowRequirementCount(gg::GameObject* label, int held, int required);
// Display fields of a requirement or product from the material catalogue's entry at its ID.
void FillMaterialDisplay(Material& m, const gg::GameObject* materialCatalogue);
