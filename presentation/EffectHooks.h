#pragma once
// Animation state hooks that clean up effect objects.
#include "platform/core/Animator.h"

// Animation hook: deactivates the effect's object on entering its state.
class DeleteEnterThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Animation hook: destroys the effect's object on entering its state.
class DeleteThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Animation hook: destroys the effect's object once its state has played.
class Destroy : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo& info) override;
};

// Animation hook: destroys the effect's object on leaving its state.
class RemoveAfterEffect : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Animation hook: hides the object and lets its parent's `RandomInvoke` show it again.
class SetFalseEnterThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
