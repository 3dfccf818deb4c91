#include "slimes/Reinforcement.h"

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
