#pragma once
// Animation state hooks that clean up effect objects.
#include "platform/core/Animator.h"

class DeleteEnterThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

class DeleteThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

class Destroy : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo& info) override;
};

class RemoveAfterEffect : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

class SetFalseEnterThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
