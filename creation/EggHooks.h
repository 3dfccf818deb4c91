#pragma once
// Animation state hooks of the egg sequence, on the halves, the liquids, the mixing ball and the
// egg shell.
#include "creation/ButtonSwitSC.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "slimes/SlimeSelection.h"

// On the halves' filling state: the liquids run once it is done.
class AfterFillIn : public gg::StateHook {
public:
    void OnStateUpdate(gg::Animator& a, const gg::AnimatorStateInfo& info) override;
};

// On the liquids' running state: the mixing ball starts.
class AfterLiq : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Animation hook on the liquids' running state; it does nothing.
class RunLiq : public gg::StateHook {};

// On the mixing ball's egg-making state.
class SlimeCreation : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// On the mixing ball's exit state.
class ExitCreation : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// On the mixing ball's reset state: the sequence ends, the creator's slots are used up.
class ResettingSC : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// On the halves' ending state.
class Ending : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// On the liquids' ending state.
class Ending2 : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// On the egg shell's state: the egg swells, and hatches when the state is left.
class EggRemover : public gg::StateHook {
public:
    void OnStateUpdate(gg::Animator& a, const gg::AnimatorStateInfo&) override;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
