#pragma once
// Animation state hooks on the enemies' attack and death states.
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

// A strike on the castle.
class Dealing : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// A single shot from the enemy's ShotIndex.
class CreateShot : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Removes the enemy when its death state has played.
class EnemyDestroyAfterThis : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Opens a shot emitter in front of the enemy on its attack state.
class GateCreation : public gg::StateHook {
public:
    gg::Ref<gg::GameObject> Instant;
    gg::Random r;
    int RandomNumber = 0;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
    // For a draw k: which emitter and where, relative to the enemy at x, y.
    void Spawn(gg::GameObject& enemy, int k);
};

// Opens the red dragon's shot emitter on its attack state.
class GateCreationRedDragon : public gg::StateHook {
public:
    gg::Ref<gg::GameObject> Instant;
    gg::Random r;
    int RandomNumber = 0;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Opens the tree enemy's shot emitter when its attack state ends.
class TreeScript : public gg::StateHook {
public:
    gg::Ref<gg::GameObject> Instant;
    gg::Random r;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
