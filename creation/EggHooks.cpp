/*
 * Chains the egg sequence through animation states: entering, playing or leaving one state sets
 * the bools that other parts' animators read. The filled halves start the liquids, the liquids
 * start the mixing ball, and the ball makes the egg, flags it for carrying and finally hatches it.
 * Leaving the ball's reset state releases the lever and the panel and starts the ending of halves
 * and liquids, whose own hooks clear the bools again.
 */
#include "creation/EggHooks.h"

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "creation/CreatorPanel.h"
#include "creation/EggSequence.h"
#include "creation/ScripCreate.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "presentation/Motion.h"

using namespace gg;

namespace {

Animator* animatorOf(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }

void setBool(GameObject* o, const char* name, bool v) {
    if (auto* a = animatorOf(o)) a->SetBool(name, v);
}

// A sibling of the animator's object by index (the creator's parts find one another so).
GameObject* sibling(Animator& a, int index) {
    GameObject* p = a.gameObject().parent();
    return p ? p->child(index) : nullptr;
}

}  // namespace

void AfterFillIn::OnStateUpdate(Animator& a, const AnimatorStateInfo& info) {
    if (info.normalizedTime < 0.99f) return;
    setBool(sibling(a, creator_parts::Liquid1), "AF", true);
    setBool(sibling(a, creator_parts::Liquid2), "AF", true);
}

void AfterLiq::OnStateEnter(Animator& a, const AnimatorStateInfo&) { setBool(sibling(a, creator_parts::MixingBall), "BallMixRun", true); }

void SlimeCreation::OnStateEnter(Animator& a, const AnimatorStateInfo&) {
    // The egg is made before IsCreated is raised, because that flag lets EggCreateTransfer::Update
    // carry whatever Instant holds.
    if (auto* t = a.GetComponent<EggCreateTransfer>()) t->SlimeCreate();
    EggCreateTransfer::IsCreated = true;
}

void SlimeCreation::OnStateExit(Animator&, const AnimatorStateInfo&) { EggCreateTransfer::IsAtDummy1 = true; }

void ExitCreation::OnStateExit(Animator&, const AnimatorStateInfo&) {
    EggCreateTransfer::IsAtDummy2 = true;
    EggCreateTransfer::IsAtDummy1 = false;
}

void ResettingSC::OnStateExit(Animator& a, const AnimatorStateInfo&) {
    EggCreateTransfer::IsCreated = false;
    EggCreateTransfer::IsAtDummy1 = false;
    EggCreateTransfer::IsAtDummy2 = false;
    a.SetBool("BallMixRun", false);
    // The two locks taken by the lever's pull are released together: clickable lets the panel
    // slide in, SequenceRunning lets the next pull start a show.
    TransFormUISC::clickable = true;
    ClickRev::SequenceRunning = false;
    if (auto* t = a.GetComponent<EggCreateTransfer>()) {
        t->SCDataClear();
        t->SetEndingParameterForSC();
    }
}

void Ending::OnStateEnter(Animator& a, const AnimatorStateInfo&) { a.SetBool("True", false); }

void Ending::OnStateExit(Animator& a, const AnimatorStateInfo&) {
    a.SetBool("END", false);
    // ALLRESET raises ENDUPLIQ on the liquids, which Ending2 clears on entry.
    if (GameObject* ball = sibling(a, creator_parts::MixingBall))
        if (auto* t = ball->GetComponent<EggCreateTransfer>()) t->ALLRESET();
}

void Ending2::OnStateEnter(Animator& a, const AnimatorStateInfo&) { a.SetBool("ENDUPLIQ", false); }

void Ending2::OnStateExit(Animator& a, const AnimatorStateInfo&) { a.SetBool("AF", false); }

void EggRemover::OnStateUpdate(Animator& a, const AnimatorStateInfo&) {
    if (GameObject* egg = a.gameObject().parent()) {
        Vec3 s = egg->localScale();
        // The growth is per update, not per second: 100 updates add 0.05 to x and y.
        s.x += 0.0005f;
        s.y += 0.0005f;
        egg->SetLocalScale(s);
    }
}

void EggRemover::OnStateExit(Animator& a, const AnimatorStateInfo&) {
    if (GameObject* egg = a.gameObject().parent()) {
        Vec3 p = egg->localPosition();
        p.y += 0.2f;
        egg->SetLocalPosition(p);
        egg->SetLocalScale({0.5f, 0.5f, 0});
    }
    // Only the animator's own object goes off; the egg above it stays active.
    a.gameObject().SetActive(false);
}
