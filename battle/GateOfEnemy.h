#pragma once
#include "platform/core/Scene.h"
#include "platform/util/Random.h"
#include "records/Records.h"

// An enemy gate: keeps an inactive working copy of its enemy template, scales it to the stage
// at each battle start and places copies of it at scheduled moments.
class GateOfEnemy : public gg::BehaviourOf<GateOfEnemy> {
public:
    gg::Ref<gg::GameObject> Enemy;           // working copy, an inactive child of the gate
    gg::Ref<gg::GameObject> EnemyOriginal;   // template
    gg::Ref<gg::GameObject> EnemyNowParent;  // where new enemies go
    gg::Record<::Enemy> OriginalEne;         // the template's base figures, never changed
    gg::Record<::Enemy> InDatabaseEne;       // not read
    float ATKAlpha = 0.1f;
    float HPAlpha = 0.1f;
    float DFAlpha = 0.1f;
    float RisAlpha = 0.1f;
    float EleAlpha = 0.1f;
    gg::Random r;
    bool CheckingSW = false;

    void Awake() override { r = gg::Random(); }
    void Start() override;

    void InitiateGate();
    void SetValueForEnemy(float ATK, float HP, float DF, float Ris, float Ele);
    void RandomGenerate(int Amount);
    void CreateEnemy();

    // Seconds from now at which an enemy is placed for a draw n in [0, TimeConst*100).
    static int DelayForDraw(int n) { return n / 100; }
};

// On the enemy parent: tells the stage flow whether any enemy is left.
class ChildCountMonster : public gg::BehaviourOf<ChildCountMonster> {
public:
    void FixedUpdate() override;
};
