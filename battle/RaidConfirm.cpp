/*
 * Takes a boss raid from a click in the list to the start of its battle. The click stores the
 * entry's index in the pop-up, which mirrors that entry's title until the player confirms.
 * Confirming pays the cost, records the boss in the static BossIndexReal and shows the countdown,
 * whose last pass sets the flags that StageCurrent acts on. The raid panel slides in and out on
 * its own switch.
 */
#include "battle/RaidConfirm.h"

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "battle/StageCurrent.h"
#include "items/RequiredMaterial.h"
#include "items/ShowDetails.h"
#include "platform/core/Graphics.h"
#include "platform/util/Format.h"
#include "presentation/Motion.h"

using namespace gg;

namespace {

// Arrival is tested per axis: 0.29 off in both x and y counts as there, 0.3 in either does not.
bool within(const Vec3& p, const Vec3& goal) { return std::abs(p.x - goal.x) < 0.3f && std::abs(p.y - goal.y) < 0.3f; }

// Callers pass the last known position as the fallback, so a missing marker leaves the goal
// unchanged.
Vec3 at(const Ref<GameObject>& marker, Vec3 fallback) { return marker ? marker->position() : fallback; }

}  // namespace

void ClickTheBottonRaid::ClickTheRaidMonster() {
    if (!RaidPop) return;
    RaidPop->SetActive(true);
    if (auto* pop = RaidPop->GetComponent<RaidConfirm>()) pop->BossIndex = gameObject().siblingIndex();
}

// ---- confirmation

void RaidConfirm::Start() {
    Scene* s = gameObject().scene();
    if (!RaidContent) RaidContent = s->Find("ContentRaid");
    if (!BossDB) BossDB = s->Find("BossMonsterDB");
}

GameObject* RaidConfirm::entry(int index) const {
    if (!RaidContent || index < 0 || index >= RaidContent->childCount()) return nullptr;
    return RaidContent->child(index);
}

void RaidConfirm::Update() {
    if (BossIndex == -1) return;
    GameObject* e = entry(BossIndex);
    // Child 4 of an entry is its title; both colour and text are copied.
    GameObject* title = e && e->childCount() > 4 ? e->child(4) : nullptr;
    GameObject* shown = gameObject().childCount() > 2 ? gameObject().child(2) : nullptr;
    auto* from = title ? title->GetComponent<Text>() : nullptr;
    auto* to = shown ? shown->GetComponent<Text>() : nullptr;
    if (!from || !to) return;
    to->text = from->text;
    to->color = from->color;
}

void RaidConfirm::RaidConfirming() {
    GameObject* e = entry(BossIndex);
    auto* cost = e ? e->GetComponent<RequiredMaterial>() : nullptr;
    // Checked before anything is removed: a player short of materials loses nothing, and no raid
    // is recorded.
    if (!cost || !cost->EnoughMT()) return;
    cost->RemoveItemsFromInvCrafting();
    BossIndexReal = BossIndex;
    if (StageRaidT) StageRaidT->SetActive(true);
    // Blocks the ordinary start button through the countdown and the raid;
    // StageCurrent::SetFalseIsRaid opens it again.
    ButtonStartBattle::Clickable = false;
}

// ---- raid panel

void RaidUISC::Update() {
    Original = at(OriginalDummy, Original);
    Target = at(TargetDummy, Target);
    details_.Follow(RaidUISwit, gameObject().scene());
    if (RaidUISwit) {
        SmoothMove(gameObject(), Target.xy());
        return;
    }
    SmoothMove(gameObject(), Original.xy());
    if (within(gameObject().position(), Original)) gameObject().SetActive(false);
}

// ---- countdown

void StageRaidText::FixedUpdate() {
    if (auto* t = GetComponent<Text>()) t->text = Counter <= 0 ? std::string("Raid Start!") : FormatDecimal(Counter);
    Original = at(OriginalDummy, Original);
    Target = at(TargetDummy1, Target);
    Target2 = at(TargetDummy2, Target2);
    if (SwitStageRaid) {
        SmoothMove(gameObject(), Target.xy());
        // After lets each number schedule its exit once, although this branch runs every physics
        // step. The second counts from the first step of the slide in, not from the arrival.
        if (!After) {
            SetFalseLater();
            After = true;
        }
        return;
    }
    SmoothMove(gameObject(), Target2.xy());
    if (!within(gameObject().position(), Target2)) return;
    gameObject().SetPosition(Original);
    SwitStageRaid = true;
    After = false;
    // Counter 3 gives four passes: 3, 2, 1, then 0 as the start text. Only when that fourth pass
    // has left does the raid begin, and Counter returns to 3 for the next one.
    if (Counter > 0) {
        Counter -= 1;
        return;
    }
    RaidStart();
    Counter = 3;
    gameObject().SetActive(false);
}

void StageRaidText::RaidStart() {
    // Set together with IsItFighting, so that StageCurrent::Update does not take the raid for an
    // ordinary stage.
    if (auto* stage = StageCuUI ? StageCuUI->GetComponent<StageCurrent>() : nullptr) stage->IsItBossRaid = true;
    StageCurrent::IsItFighting = true;
}
