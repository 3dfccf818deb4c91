/*
 * Two of these hooks change a bool on their own animator when a state is entered;
 * FillOutStartingPoint is an empty hook that overrides nothing.
 */
#pragma once
#include "platform/core/Animator.h"

// Animation hooks of the stage displays.
class NowTime : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override { a.SetBool("NowTime", true); }
};

class RCSStopper : public gg::StateHook {
public:
    void* SC = nullptr;  // not read
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override { a.SetBool("RCS", false); }
};

class FillOutStartingPoint : public gg::StateHook {};
