#pragma once
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

namespace gg { class Rigidbody2D; }

// ---- the enemy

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

// ---- enemy shots

class EnemyShotHoldingSC : public gg::BehaviourOf<EnemyShotHoldingSC> {
public:
    std::vector<gg::Ref<gg::GameObject>> Shots;
};

class EnemyShotGB : public gg::BehaviourOf<EnemyShotGB> {
public:
    float ATKP = 0;
    int EXPIndex = 0;
    float LifeTime = 5;  // a shot that hits nothing is removed after this long
    void Start() override;
};

class ShotIndex : public gg::BehaviourOf<ShotIndex> {
public:
    int IndexOfShot = 0;
    gg::Ref<gg::GameObject> ShotEne;
    float Velo = -8;
    gg::Ref<gg::GameObject> Instant;
    void Start() override;
    void CreateShot();
};

// A shot emitter: a volley of HowMany shots 0.2 s apart, then it removes itself.
class GateOfShots : public gg::BehaviourOf<GateOfShots> {
public:
    gg::Ref<gg::GameObject> Instant;
    int HowMany = 0;
    int Counter = 0;
    gg::Random r;
    float ShotSpeed = 0;
    float AttackP = 0;
    int ShotIndex = 0;
    bool RandomShot = false;
    gg::Ref<gg::GameObject> ShotDB;
    gg::Ref<gg::GameObject> Shot;

    void Awake() override { r = gg::Random(); }
    void Start() override;
    void DestroyThis();

private:
    gg::Sequence LunchingShotsEnemy();
};

class EnemyGateHolder : public gg::BehaviourOf<EnemyGateHolder> {
public:
    std::vector<gg::Ref<gg::GameObject>> Gates;
};

class TypeOfDragon : public gg::BehaviourOf<TypeOfDragon> {
public:
    int TypeOfDragonV = 0;
};


// ---- animation state hooks (attached to the attack and death states)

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

class EnemyDestroyAfterThis : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

class GateCreation : public gg::StateHook {
public:
    gg::Ref<gg::GameObject> Instant;
    gg::Random r;
    int RandomNumber = 0;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
    // For a draw k: which emitter and where, relative to the enemy at x, y.
    void Spawn(gg::GameObject& enemy, int k);
};

class GateCreationRedDragon : public gg::StateHook {
public:
    gg::Ref<gg::GameObject> Instant;
    gg::Random r;
    int RandomNumber = 0;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

class TreeScript : public gg::StateHook {
public:
    gg::Ref<gg::GameObject> Instant;
    gg::Random r;
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// Emitter template i of "EnemyGateHolder", or null.
gg::GameObject* EnemyEmitterTemplate(gg::Scene& scene, int i);
// Makes a copy of emitter i at `pos` (no parent); sets its AttackP unless `attack` is null.
gg::GameObject* SpawnEmitter(gg::Scene& scene, int i, gg::Vec2 pos, const float* attack);
