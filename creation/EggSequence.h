#pragma once
// The lever and the egg sequence it starts. The creator's panel is in CreatorPanel.h, its halves in
// CreatorHalves.h and the sequence's animation hooks in EggHooks.h.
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
