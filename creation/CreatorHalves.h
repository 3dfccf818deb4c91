#pragma once
// The two creator halves that bob while idle and close while a creation runs.
#include "creation/ButtonSwitSC.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "slimes/SlimeSelection.h"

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

// Moves the upper creator half: bobs while idle, closes during a creation.
class ScriptHalf final : public CreatorHalf {
public:
    ScriptHalf() : CreatorHalf(-1) {}
    std::unique_ptr<gg::Behaviour> Clone() const override { return std::make_unique<ScriptHalf>(*this); }
};

// Moves the lower creator half: bobs while idle, closes during a creation.
class ScriptHalfD final : public CreatorHalf {
public:
    ScriptHalfD() : CreatorHalf(+1) {}
    std::unique_ptr<gg::Behaviour> Clone() const override { return std::make_unique<ScriptHalfD>(*this); }
};
