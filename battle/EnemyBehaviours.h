#pragma once
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

namespace gg { class Rigidbody2D; }

// The enemy: its state, its walk and its HP bar. Its shots are in EnemyShots.h, the hooks on its
// attack and death states in EnemyHooks.h.

// Holds an enemy's `Enemy` record for every behaviour on the enemy.
class EnemyState : public gg::BehaviourOf<EnemyState> {
public:
    gg::Record<Enemy> enemystate;
    void FixedUpdate() override;  // HP exactly 0 sets "IsDead"
    gg::Record<Enemy> DeepCopy() const;
};

// Walks left to its attack distance from the castle, stops and attacks; a pattern enemy below
// half HP backs off beyond SpecificPointP2 and uses its second attack from there.
class EnemyMovement : public gg::BehaviourOf<EnemyMovement> {
public:
    bool SwitchMovement = false;  // standing at the attack position
    gg::Ref<gg::GameObject> gateway;
    bool IsSpecificPointEnemy = false;
    float SpecificPoint = 0;
    float SpecificPointP2 = 0;
    bool IsItHasPattern = false;
    bool RandomPos = false;
    gg::Random r;

    // The attack distance never goes below this, whatever the random shift; content is checked
    // against it so that the shift cannot reach below it either.
    static constexpr float MinAttackDistance = 0.5f;
    // The random shift of RandomPos, in hundredths: from RandomShiftLow up to RandomShiftHigh.
    static constexpr int RandomShiftLow = -300;
    static constexpr int RandomShiftHigh = 200;

    void Awake() override { r = gg::Random(); }
    void Start() override;
    void FixedUpdate() override;

private:
    void approach(gg::Rigidbody2D* body, gg::Animator* anim, float distance, float speed);
};

// On the fill of the enemy's HP bar (a grandchild of the enemy). The bar is a world sprite, so
// the fill shrinks towards its left end.
class EnemyHPGa : public gg::BehaviourOf<EnemyHPGa> {
public:
    float HPMax = 0;
    float HPNow = 0;
    float FullWidth = 1;  // local x scale of the full fill
    void Start() override;
    void FixedUpdate() override;
    float fillAmount() const { return fill_; }

private:
    float fill_ = 1;
    float leftX_ = 0;
    bool placed_ = false;
};

// Marks a dragon enemy with its kind, which picks its shot emitter.
class TypeOfDragon : public gg::BehaviourOf<TypeOfDragon> {
public:
    int TypeOfDragonV = 0;
};
