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
    if (c.priceToUpgrade > float(PlayerInfor::Money)) {
        Say("Not enough money.");
        return;
    }
    PlayerInfor::Money -= RoundToLong(c.priceToUpgrade);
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
    if (!CoreS) return;
    Core& c = *CoreS;
    c.coreID = 0;
    c.coreLevel = 0;
    c.corePower = c.OriginalcorePower = 0;
    c.price = 0;
    c.priceToUpgrade = 0;
    c.fire = c.ice = c.light = c.dark = 0;
    c.Originalfire = c.Originalice = c.Originallight = c.Originaldark = 0;
    c.STR = c.INT = c.DEX = c.LUK = 0;
    c.STROri = c.INTOri = c.DEXOri = c.LUKOri = 0;
    c.coreName.clear();
    c.coreRank.clear();
    c.CoreDescription.clear();
    c.itemImage = nullptr;
}

void ButtonConfirmCoreUpgrade::EQSETZERO() {
    if (!Equip) return;
    Equipment& e = *Equip;
    e.EquipmentID = 0;
    e.EqLevel = 0;
    e.AttackPoint = e.CriticalPoint = e.WorkingPoint = e.MovementSpeed = 0;
    e.PhysicalAttack = e.PhysicalAttackOrigin = 0;
    e.MagicalAttack = e.MagicalAttackOrigin = 0;
    e.Price = 0;
    e.PriceToUpgrade = 0;
    e.fire = e.ice = e.light = e.dark = 0;
    e.originalfire = e.originalice = e.originallight = e.originaldark = 0;
    e.EQPositionIndex = -1;
    e.EquipmentName.clear();
    e.EquipmentRank.clear();
    e.Description.clear();
    e.typeOfAttack.clear();
    e.typeOfEQ.clear();
    e.EquipmentImage = nullptr;
}

// ---- the panels

void ReinforceUI::Update() {
    if (OriginalDummy && TargetDummy) SlidePanel(gameObject(), SwitchReinUI, OriginalDummy->position(), TargetDummy->position());
}

void ReinforceCoreUI::Update() {
    if (OriginalDummy && TargetDummy) SlidePanel(gameObject(), SwitchReinCoreUI, OriginalDummy->position(), TargetDummy->position());
}
