/*
 * Places a gate's enemies as clones of an inactive working copy. Start makes that copy and keeps
 * its base figures apart; InitiateGate rewrites the copy from them for the current stage, and
 * RandomGenerate schedules calls to CreateEnemy, which clones it. Clones take their figures from
 * the copy as it stands, so scaling has to come before placing.
 */
#include "battle/GateOfEnemy.h"

#include "battle/EnemyBehaviours.h"
#include "battle/StageCurrent.h"
#include "platform/util/Rounding.h"

namespace {
EnemyState* stateOf(const gg::Ref<gg::GameObject>& o) { return o ? o->GetComponent<EnemyState>() : nullptr; }
}  // namespace

void GateOfEnemy::Start() {
    if (!EnemyOriginal) return;
    gg::GameObject* copy = gameObject().scene()->Instantiate(*EnemyOriginal, {0, 0, 0}, 0, &gameObject());
    copy->SetLocalPosition({0, 0, 0});
    copy->SetActive(false);
    Enemy = copy;
    if (auto* st = copy->GetComponent<EnemyState>()) OriginalEne = st->DeepCopy();
}

void GateOfEnemy::InitiateGate() {
    float s = float(PlayerInfor::Stage);
    SetValueForEnemy(ATKAlpha * s, HPAlpha * s, DFAlpha * s, RisAlpha * s, EleAlpha * s);
}

// Works from the saved base, not the copy's present figures, so repeated calls do not compound.
// With HPAlpha 0.1 at stage 5, HP is 0.5 and a base of 100 becomes 150.
void GateOfEnemy::SetValueForEnemy(float ATK, float HP, float DF, float Ris, float Ele) {
    EnemyState* st = stateOf(Enemy);
    if (!st || !st->enemystate || !OriginalEne) return;
    const ::Enemy& O = *OriginalEne;
    ::Enemy& E = *st->enemystate;
    E.EnemyAttackPoint = O.EnemyAttackPoint + O.EnemyAttackPoint * ATK;
    E.EnemyHP = O.EnemyHP + O.EnemyHP * HP;
    E.EnemyArmor = O.EnemyArmor + O.EnemyArmor * DF;
    E.EnemyRis = O.EnemyRis + O.EnemyRis * Ris;
    E.EnemyFire = O.EnemyFire + O.EnemyFire * Ele;
    E.EnemyIce = O.EnemyIce + O.EnemyIce * Ele;
    E.EnemyLight = O.EnemyLight + O.EnemyLight * Ele;
    E.EnemyDark = O.EnemyDark + O.EnemyDark * Ele;
    E.EnemyNowHP = E.EnemyHP;
}

void GateOfEnemy::RandomGenerate(int Amount) {
    const int span = gg::RoundToInt(StageCurrent::TimeConst * 100.0f);
    for (int i = 0; i < Amount; ++i) {
        // Whole seconds: a draw of 250 gives 2.
        int delay = DelayForDraw(r.Range(0, span));
        Invoke("CreateEnemy", double(delay), [this] { CreateEnemy(); });
    }
}

void GateOfEnemy::CreateEnemy() {
    // Tested when the delay runs out, since the battle may have ended meanwhile.
    if (!StageCurrent::IsItFighting || !Enemy) return;
    int a = r.Range(0, 100);
    int b = r.Range(0, 100);
    gg::Vec3 p = gameObject().position();
    gg::Vec3 at{p.x + a * 0.01f, p.y + b * 0.01f, 0};
    gg::GameObject* e = gameObject().scene()->Instantiate(*Enemy, at, 0, EnemyNowParent.get());
    e->SetPosition(at);
    e->SetActive(true);
}

void ChildCountMonster::FixedUpdate() { StageCurrent::IsThereAnyMonsterLeft = gameObject().childCount() > 0; }
