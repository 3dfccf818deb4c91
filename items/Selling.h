#pragma once
// Selling owned items from the details panels: a core or a piece of equipment as a whole after
// a confirmation, materials in a chosen quantity from the sell panel. A sale wipes the shared
// record in place, so whatever held it (an inventory slot, a slime's slot) holds an empty record.
// Records shown for information are never sold.
#include "platform/core/Scene.h"
#include "records/Records.h"

// The equipment sale confirmation; closes itself when there is nothing it could sell.
class ItemDeleteConfirmUI : public gg::BehaviourOf<ItemDeleteConfirmUI> {
public:
    gg::Ref<gg::GameObject> SelectedIT;  // "SelectedItem"
    gg::Ref<gg::GameObject> SoundDB;     // "SoundSources"

    void OnEnable() override { gameObject().SetAsLastSibling(); }  // over the panel it belongs to
    void Update() override;
    void SellThisItemEQ();
    void ResetEQ();
    void ClickCancelButton() { gameObject().SetActive(false); }
};

// Confirms and carries out the sale of the selected core.
class ItemDeleteConfirmUICore : public gg::BehaviourOf<ItemDeleteConfirmUICore> {
public:
    gg::Ref<gg::GameObject> SelectedIT;
    gg::Ref<gg::GameObject> SoundDB;

    void OnEnable() override { gameObject().SetAsLastSibling(); }
    void Update() override;
    void SellThisItemCore();  // at the price last derived (the open core panel derives it every frame)
    void ResetCore();
    void ClickCancelButton() { gameObject().SetActive(false); }
};

// The material sell panel: 0 -> 0 icon, 0 -> 1 stack size, 3 quantity chosen.
class SellButton : public gg::BehaviourOf<SellButton> {
public:
    gg::Ref<gg::GameObject> SelectedIT;
    MaterialRef ItemComparor;  // the material selected at the last frame
    int Amount = 0;

    void OnEnable() override { gameObject().SetAsLastSibling(); }
    void Update() override;  // resets on another material, clamps to the stack, closes on an empty one
    void ClickP1() { add(1); }
    void ClickP2() { add(10); }
    void ClickP3() { add(100); }
    void ClickP4();  // the whole stack
    void ClickM1() { add(-1); }
    void ClickM2() { add(-10); }
    void ClickM3() { add(-100); }
    void ClickM4() { Amount = 0; }
    void SetZero() { Amount = 0; }
    void ClickCancel();
    void Confirm();

private:
    void add(int n);
};

// Money gained, held below overflow (the money cap brings it down to its limit afterwards).
void EarnMoney(std::int64_t amount);
