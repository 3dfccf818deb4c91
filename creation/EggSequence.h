#pragma once
// What moves around the slime creator: its panel, the creation bar, the two creator halves, the
// lever and the egg sequence the lever starts.
//
// The creator's animated parts are siblings under one parent and find one another by child index:
// 0 and 1 the two halves, 2 and 3 the liquid containers, 4 the mixing ball (with
// EggCreateTransfer); eggs are appended after them. Every animator parameter here is a bool.
#include "creation/ButtonSwitSC.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "slimes/SlimeSelection.h"

namespace creator_parts {
inline constexpr int UpperHalf = 0;
inline constexpr int LowerHalf = 1;
inline constexpr int Liquid1 = 2;
inline constexpr int Liquid2 = 3;
inline constexpr int MixingBall = 4;
}  // namespace creator_parts

// The creator panel: slides to `Dummy` while open and allowed to move in, else back to
// `DummyOriginal`, where it deactivates itself.
class TransFormUISC : public gg::BehaviourOf<TransFormUISC> {
public:
    gg::Ref<gg::GameObject> Dummy;          // open position
    gg::Ref<gg::GameObject> DummyOriginal;  // closed position
    gg::Ref<gg::GameObject> Swit;           // not used
    static inline bool clickable = true;    // false while a creation or an egg sequence runs
    int View = 3;                           // the camera view the creator stands in

    void Update() override;
    static void ResetStatics() { clickable = true; }

private:
    gg::Vec3 target{}, Original{}, temp{-288, 0, 0};
};

class ButtonClickUISC : public gg::BehaviourOf<ButtonClickUISC> {
public:
    void OnClickSC() { ButtonSwitSC::SwitSC = !ButtonSwitSC::SwitSC; }
};

class ButtonCloseSC : public gg::BehaviourOf<ButtonCloseSC> {
public:
    void ClickSwitSCFalse();
};

// Marks the panel's Create button; the creation itself is ClickCreateButton's.
class ButtonConfirmSC : public gg::BehaviourOf<ButtonConfirmSC> {};

// On the creator panel: flags for a closing animation the panel does not play.
class AnimeSc : public gg::BehaviourOf<AnimeSc> {
public:
    static inline bool IsClosingSC = false;
    static inline bool IsAfterClsingSC = false;
    static void ResetStatics() { IsClosingSC = IsAfterClsingSC = false; }
};

// On the creation bar: drains it while a creation runs and shows its "creating" decoration.
class BarAuto : public gg::BehaviourOf<BarAuto> {
public:
    void Update() override;

private:
    bool making = true;  // not used
};

// The two creator halves bob towards each other while idle (a cycle of 1000 frames) and close
// while a creation runs; after one they take 300 frames to return.
class CreatorHalf : public gg::Behaviour {
public:
    int i = 0;  // frame counter
    gg::Vec3 Original{}, target{}, PlaceHereWhenCreate{};
    gg::Ref<gg::GameObject> dummy;  // not used
    void Start() override;
    void Update() override;

protected:
    explicit CreatorHalf(float towardsOther) : towards_(towardsOther) {}

private:
    float towards_;  // -1: the upper half comes down; +1: the lower half comes up
};
class ScriptHalf final : public CreatorHalf {
public:
    ScriptHalf() : CreatorHalf(-1) {}
    std::unique_ptr<gg::Behaviour> Clone() const override { return std::make_unique<ScriptHalf>(*this); }
};
class ScriptHalfD final : public CreatorHalf {
public:
    ScriptHalfD() : CreatorHalf(+1) {}
    std::unique_ptr<gg::Behaviour> Clone() const override { return std::make_unique<ScriptHalfD>(*this); }
};

// The lever: a tap pulls it; with a core and a material in the creator it starts the egg sequence.
class ClickRev : public gg::BehaviourOf<ClickRev> {
public:
    gg::Ref<gg::GameObject> DatabaseCore;      // the creator core slot
    gg::Ref<gg::GameObject> DatabaseMaterial;  // the creator material slot
    gg::Ref<gg::GameObject> SC, SC2;           // the creator halves
    // An egg sequence runs: from the pull that starts it until the mixing ball has reset.
    static inline bool SequenceRunning = false;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    static void ResetStatics() { SequenceRunning = false; }

private:
    gg::Ref<gg::GameObject> Rev;           // "Rev"
    gg::Ref<gg::GameObject> rb;            // not used
    gg::Ref<gg::Animator> Animator_Rev;    // the lever's animator
};

// On the mixing ball: makes the egg and carries it along its two waypoints until it drops.
class EggCreateTransfer : public gg::BehaviourOf<EggCreateTransfer> {
public:
    float velocity = 1;  // smoothing time of the egg's moves, seconds
    gg::Ref<gg::GameObject> DatabaseSlimeSC;  // not used
    gg::Ref<gg::GameObject> EmptySlime;       // the egg's prototype
    gg::Ref<gg::GameObject> TransferEggs1, TransferEggs2;  // the two waypoints
    gg::Ref<gg::GameObject> Instant;                       // the current egg
    gg::Ref<gg::GameObject> SCDataCore, SCDataMaterial;    // the creator slots
    gg::Ref<gg::GameObject> SC1, SC2;                      // the creator halves
    gg::Ref<gg::GameObject> Liq1, Liq2;                    // the liquid containers
    gg::Ref<gg::GameObject> Creator;                       // holder of ScripCreate: the egg hatches its slime
    gg::Vec2 HatchHop{2.5f, 5};                            // how the hatched slime jumps out of its shell

    static inline bool IsCreated = false;   // an egg is being carried
    static inline bool IsAtDummy1 = false;  // the ball left its egg-making state
    static inline bool IsAtDummy2 = false;  // the ball left its exit state

    void Start() override;
    void Update() override;

    void SlimeCreate();
    // The egg uses up what is in the creator: it hatches the slime made of it. With no room for
    // another slime, or a slot emptied meanwhile, the items stay in the creator.
    void SCDataClear();
    void SetEndingParameterForSC();
    void ALLRESET();
    void SetTarget1Pos();
    void SetTarget2Pos();
    int Stage() const { return NowPosition; }

    static void ResetStatics() { IsCreated = IsAtDummy1 = IsAtDummy2 = false; }

private:
    gg::Vec3 target1{}, target2{}, Original{};
    float gravitiyScale = 1;
    int NowPosition = 0;  // 0 to the first waypoint, 1 to the second, 2 arrived
};

// ---- animation state hooks of the egg sequence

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

// Destroys its object once the animator's current state has played, plus `delay` seconds.
class IsAnimationFinished : public gg::BehaviourOf<IsAnimationFinished> {
public:
    float delay = 5;
    void Start() override;

private:
    gg::Ref<gg::Animator> animator;
};

// On the egg: remembers its first child (the shell).
class EggScript : public gg::BehaviourOf<EggScript> {
public:
    gg::Ref<gg::GameObject> Child;
    void Awake() override { Child = gameObject().child(0); }
};

// On the egg: a tap leaves a developer trace, never a line in the game's normal output.
class EggMake : public gg::BehaviourOf<EggMake> {
public:
    void OnMouseDown() override;
};

// Shows `Dis` (the Back button) exactly while a slime is selected; `ClickDisa` deselects.
// The game has one selection, on "SC"; `ButtonCancel` is where this control reads it.
class ScriptDissa : public gg::BehaviourOf<ScriptDissa> {
public:
    gg::Ref<gg::GameObject> Dis;
    gg::Ref<gg::GameObject> ButtonCancel;  // holder of the SlimeSelection

    void Update() override;
    void ClickDisa();

private:
    SlimeSelection* selection();
};
