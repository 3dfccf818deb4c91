/*
 * Spends money on a slime's level or on a chance to raise the level of a core or a piece of
 * equipment. Each click handler finds the selection, returns silently if there is none, refuses
 * with a message if money is short, and pays before it changes anything else. CoreS and Equip
 * carry the item from the click to CoreZero and EQSETZERO, which take no argument, so they must be
 * set first.
 */
#include "slimes/Reinforcement.h"

#include "economy/MoneyUnitControl.h"
#include "items/ItemRefactorizing.h"
#include "items/SelectedItem.h"
#include "platform/util/Rounding.h"
#include "presentation/Motion.h"
#include "presentation/SendingMessage.h"
#include "presentation/SoundController.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

SoundController* SoundOf(const Ref<GameObject>& holder) { return holder ? holder->GetComponent<SoundController>() : nullptr; }

}  // namespace

void ButtonConfirmCoreUpgrade::Say(const char* text) {
    if (auto* msg = Message ? Message->GetComponent<SendingMessage>() : nullptr) msg->ActTheText(text);
}

void ButtonConfirmCoreUpgrade::ClickLevelUpSlime() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    auto* st = sel && sel->SelectedSlime ? sel->SelectedSlime->GetComponent<SlimeState>() : nullptr;
    if (!st || !st->slimeState) return;
    Slime& s = *st->slimeState;
    // Money equal to the price is enough here: 300 money at a price of 300 leaves 0.
    if (PlayerInfor::Money < s.PriceToLevelUP) {
        Say("Not enough money.");
        return;
    }
    if (auto* snd = SoundOf(SoundDB)) snd->CallConfirmSound();
    PlayerInfor::Money -= s.PriceToLevelUP;
    s.Level += 1;
}

// ---- reinforcement

void ButtonConfirmCoreUpgrade::ClickUpgradeButton() {
    auto* sel = selectedItem ? selectedItem->GetComponent<SelectedItem>() : nullptr;
    if (!sel || !sel->selectedCore) return;
    CoreS = sel->selectedCore;
    if (Scene* s = gameObject().scene()) PlayerData = s->Find("PlayerDatabase");
    Core& c = *CoreS;
    // The price is a float and is compared unrounded, while the payment is rounded: a price of
    // 10.4 is refused at 10 money, and at 11 it takes 10.
    if (c.priceToUpgrade > float(PlayerInfor::Money)) {
        Say("Not enough money.");
        return;
    }
    PlayerInfor::Money -= RoundToLong(c.priceToUpgrade);
    // The chance is drawn with the level the core has before the attempt.
    FOS = MoneyUnitControl::ItemUpgrade(c.coreLevel);
    SoundController* snd = SoundOf(SoundDB);
    if (FOS) {
        if (snd) snd->CallSuccessSound();
        Say("Reinforcement Success!");
        c.coreLevel += 1;
        // Its values follow the new level at once, not only once a panel shows it.
        ItemRefactorizing::ChangingCore(c);
    } else {
        if (snd) snd->CallFailSound();
        // Empties the record that c refers to, so nothing after this may rely on the core's old
        // values.
        CoreZero();
        Say("Reinforcement Failed...");
    }
}

void ButtonConfirmCoreUpgrade::ClickUpgradeEquip() {
    auto* sel = selectedItem ? selectedItem->GetComponent<SelectedItem>() : nullptr;
    if (!sel || !sel->selectedEQ) return;
    Equip = sel->selectedEQ;
    if (Scene* s = gameObject().scene()) PlayerData = s->Find("PlayerDatabase");
    Equipment& e = *Equip;
    if (PlayerInfor::Money < e.PriceToUpgrade) {
        Say("Not enough money.");
        return;
    }
    PlayerInfor::Money -= e.PriceToUpgrade;
    FOS = MoneyUnitControl::ItemUpgrade(e.EqLevel);
    SoundController* snd = SoundOf(SoundDB);
    if (FOS) {
        if (snd) snd->CallSuccessSound();
        // The level must rise first, because ChaningEQ gets the record and works on it with the
        // new level.
        e.EqLevel += 1;
        // A worn piece's new attack counts in the next frame, whether or not a panel shows it.
        ItemRefactorizing::ChaningEQ(e);
        Say("Reinforcement Success!");
    } else {
        if (snd) snd->CallFailSound();
        EQSETZERO();
        Say("Reinforcement Failed...");
    }
}

void ButtonConfirmCoreUpgrade::CoreZero() {
    // The record is emptied, not released: CoreS still refers to it afterwards.
    if (CoreS) EmptyCore(*CoreS);
}

void ButtonConfirmCoreUpgrade::EQSETZERO() {
    if (!Equip) return;
    EmptyEquipment(*Equip);
    // Written after EmptyEquipment, so -1 is the value that stays.
    Equip->EQPositionIndex = -1;
}

// ---- the panels

void ReinforceUI::Update() {
    // With either marker unset the panel stays where it is, whatever the switch says.
    if (OriginalDummy && TargetDummy) SlidePanel(gameObject(), SwitchReinUI, OriginalDummy->position(), TargetDummy->position());
}

void ReinforceCoreUI::Update() {
    if (OriginalDummy && TargetDummy) SlidePanel(gameObject(), SwitchReinCoreUI, OriginalDummy->position(), TargetDummy->position());
}
