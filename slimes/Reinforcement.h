#pragma once
// Buying growth: levelling a slime up (always succeeds) and reinforcing a core or a piece of
// equipment (succeeds by chance; a failure destroys the item). One behaviour on the confirm
// controls carries out all three and tells the result by message and sound.

#include "platform/core/Scene.h"
#include "records/Records.h"

// Confirms a reinforcement of the selected core or equipment and rolls its outcome.
class ButtonConfirmCoreUpgrade : public gg::BehaviourOf<ButtonConfirmCoreUpgrade> {
public:
    gg::Ref<gg::GameObject> selectedItem;  // holder of the item selection
    gg::Ref<gg::GameObject> SS;            // holder of SlimeSelection
    CoreRef CoreS;                         // the core of the current attempt
    gg::Ref<gg::GameObject> PlayerData;    // "PlayerDatabase", looked up at each attempt; not read
    EquipmentRef Equip;                    // the equipment of the current attempt
    bool FOS = false;                      // the last attempt succeeded
    gg::Ref<gg::GameObject> Message;       // message template (SendingMessage)
    gg::Ref<gg::GameObject> SoundDB;       // "SoundSources"

    // The selected slime's level for its PriceToLevelUP; no level limit here (the status panel
    // disables its control at the top level).
    void ClickLevelUpSlime();
    // Reinforce the selected core or piece of equipment. The price is paid whether the attempt
    // succeeds or not; a failure empties the item where it lies (a worn one leaves an empty slot).
    void ClickUpgradeButton();
    void ClickUpgradeEquip();
    // Empty CoreS or Equip in place: identifier 0, numbers 0, texts and picture cleared. The
    // equipped and display flags keep their values.
    void CoreZero();
    void EQSETZERO();

private:
    void Say(const char* text);
};

// The equipment and core reinforcement panels: each slides to TargetDummy while its switch is
// set, else back to OriginalDummy, where it deactivates itself.
class ReinforceUI : public gg::BehaviourOf<ReinforceUI> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Ref<gg::GameObject> SS;  // not read
    static inline bool SwitchReinUI = false;
    void Update() override;
    static void ResetStatics() { SwitchReinUI = false; }
};

// Slides the core reinforcement panel in and out.
class ReinforceCoreUI : public gg::BehaviourOf<ReinforceCoreUI> {
public:
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Ref<gg::GameObject> SS;  // not read
    static inline bool SwitchReinCoreUI = false;
    void Update() override;
    static void ResetStatics() { SwitchReinCoreUI = false; }
};

// Opens and closes the equipment reinforcement panel.
class ReinButton : public gg::BehaviourOf<ReinButton> {
public:
    void onclickReinButton() { ReinforceUI::SwitchReinUI = true; }
    void onclickReinCancel() { ReinforceUI::SwitchReinUI = false; }
};

// Opens and closes the core reinforcement panel.
class ClickButtonUpgradeCore : public gg::BehaviourOf<ClickButtonUpgradeCore> {
public:
    void onClickUpgrade() { ReinforceCoreUI::SwitchReinCoreUI = true; }
    void onClickCancelButton() { ReinforceCoreUI::SwitchReinCoreUI = false; }
};
