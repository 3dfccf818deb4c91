#pragma once
#include "platform/core/Animator.h"

// Animation hooks of the stage displays.
class NowTime : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override { a.SetBool("NowTime", true); }
};

// Animation hook: turns the stage display's "RCS" parameter off on entering its state.
class RCSStopper : public gg::StateHook {
public:
    void* SC = nullptr;  // not read
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override { a.SetBool("RCS", false); }
};

// Animation hook on the starting fill; it does nothing.
class FillOutStartingPoint : public gg::StateHook {};
