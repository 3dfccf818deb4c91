/*
 * Animator state hooks that switch off or destroy the object carrying the animator, on entering or
 * leaving a state.
 */
#include "presentation/EffectHooks.h"

#include "platform/core/Animator.h"
#include "presentation/SmallBehaviours.h"

using namespace gg;

void DeleteEnterThis::OnStateEnter(Animator& a, const AnimatorStateInfo&) { a.gameObject().SetActive(false); }

void DeleteThis::OnStateEnter(Animator& a, const AnimatorStateInfo&) { a.gameObject().scene()->Destroy(&a.gameObject()); }

void Destroy::OnStateEnter(Animator& a, const AnimatorStateInfo& info) { a.gameObject().scene()->Destroy(&a.gameObject(), info.length); }

void RemoveAfterEffect::OnStateExit(Animator& a, const AnimatorStateInfo&) { a.gameObject().scene()->Destroy(&a.gameObject()); }

void SetFalseEnterThis::OnStateEnter(Animator& a, const AnimatorStateInfo&) {
    // The parent's flag is set before the object goes inactive; without a parent, or a
    // RandomInvoke on it, the object is simply switched off.
    if (GameObject* p = a.gameObject().parent())
        if (auto* ri = p->GetComponent<RandomInvoke>()) ri->SetValue = true;
    a.gameObject().SetActive(false);
}
