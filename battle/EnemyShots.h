#pragma once
// Enemy shots and the shot emitters that fire volleys of them.
#include <vector>

#include "battle/EnemyHooks.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

// Holds the catalogue of enemy shot templates ("EnemyShotHolder").
class EnemyShotHoldingSC : public gg::BehaviourOf<EnemyShotHoldingSC> {
public:
    std::vector<gg::Ref<gg::GameObject>> Shots;
};

// Carries an enemy shot's damage and the explosion it shows on the castle.
class EnemyShotGB : public gg::BehaviourOf<EnemyShotGB> {
public:
    float ATKP = 0;
    int EXPIndex = 0;
    float LifeTime = 5;  // a shot that hits nothing is removed after this long
    void Start() override;
};

// Names which enemy shot an enemy fires.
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

// Holds the shot emitter templates ("EnemyGateHolder").
class EnemyGateHolder : public gg::BehaviourOf<EnemyGateHolder> {
public:
    std::vector<gg::Ref<gg::GameObject>> Gates;
};

// Emitter template i of "EnemyGateHolder", or null.
gg::GameObject* EnemyEmitterTemplate(gg::Scene& scene, int i);

// Makes a copy of emitter i at `pos` (no parent); sets its AttackP unless `attack` is null.
gg::GameObject* SpawnEmitter(gg::Scene& scene, int i, gg::Vec2 pos, const float* attack);
