/*
 * Fires enemy shots, singly from an enemy or as a timed volley from an emitter. Both ways look up
 * a template on "EnemyShotHolder" at Start, copy it, write the damage into the copy's EnemyShotGB
 * and set its body moving. Emitters are themselves copies of templates on "EnemyGateHolder", made
 * by SpawnEmitter, which can hand them the enemy's attack.
 */
#include "battle/EnemyShots.h"

#include <cmath>

#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/GateWayHP.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"

namespace {

float attackOf(const gg::GameObject& enemy) {
    auto* st = enemy.GetComponent<EnemyState>();
    return st && st->enemystate ? st->enemystate->EnemyAttackPoint : 0.0f;
}

// u(a, b): a whole number from a up to but not including b, in hundredths.
float u(gg::Random& r, int a, int b) { return float(r.Range(a, b)) / 100.0f; }

}  // namespace

void EnemyShotGB::Start() {
    // A LifeTime of 0 or less sets no timer, so the shot stays until something else destroys it.
    if (LifeTime > 0) gameObject().scene()->Destroy(&gameObject(), LifeTime);
}

void ShotIndex::Start() {
    gg::GameObject* holder = gameObject().scene()->Find("EnemyShotHolder");
    auto* db = holder ? holder->GetComponent<EnemyShotHoldingSC>() : nullptr;
    // An index outside the list leaves ShotEne as it was; if that is null, CreateShot does
    // nothing.
    if (db && IndexOfShot >= 0 && IndexOfShot < int(db->Shots.size())) ShotEne = db->Shots[size_t(IndexOfShot)];
}

void ShotIndex::CreateShot() {
    if (!ShotEne) return;
    gg::Vec3 p = gameObject().position();
    gg::GameObject* shot = gameObject().scene()->Instantiate(*ShotEne, {p.x, p.y, 0}, 0, nullptr);
    shot->SetPosition(gg::Vec3{p.x, p.y, 0});
    Instant = shot;
    if (auto* body = shot->GetComponent<gg::Rigidbody2D>()) body->SetVelocity({Velo, 0});
    if (auto* gb = shot->GetComponent<EnemyShotGB>()) gb->ATKP = attackOf(gameObject());
}

void GateOfShots::Start() {
    // Only an emitter placed under an enemy takes its attack here. One made by SpawnEmitter has no
    // parent, so the AttackP given there stays.
    if (gg::GameObject* parent = gameObject().parent())
        if (auto* st = parent->GetComponent<EnemyState>(); st && st->enemystate) AttackP = st->enemystate->EnemyAttackPoint;
    ShotDB = gameObject().scene()->Find("EnemyShotHolder");
    auto* db = ShotDB ? ShotDB->GetComponent<EnemyShotHoldingSC>() : nullptr;
    if (db && ShotIndex >= 0 && ShotIndex < int(db->Shots.size())) Shot = db->Shots[size_t(ShotIndex)];
    // Started last, because the volley reads the Shot and AttackP found above.
    StartSequence(LunchingShotsEnemy());
}

gg::Sequence GateOfShots::LunchingShotsEnemy() {
    for (;;) {
        // Counter rises even without a Shot, so the emitter still comes to its end. With HowMany
        // 3, shots leave at about 0, 0.2 and 0.4 s, the check at 0.6 s ends the volley and removal
        // follows a second later.
        if (Counter >= HowMany) {
            Invoke("DestroyThis", 1.0, [this] { DestroyThis(); });
            co_return;
        }
        if (Shot) {
            gg::Vec3 p = gameObject().position();
            gg::Vec3 at{p.x, p.y + u(r, -100, 100), 0};
            gg::GameObject* s = gameObject().scene()->Instantiate(*Shot, at, 0, nullptr);
            s->SetPosition(at);
            Instant = s;
            if (auto* gb = s->GetComponent<EnemyShotGB>()) gb->ATKP = AttackP;
            // Negative is to the left, towards the castle. With RandomShot, a ShotSpeed of 600
            // gives a force from -1100 to -101.
            float push = RandomShot ? -ShotSpeed + float(r.Range(-500, 500)) : -ShotSpeed;
            if (auto* body = s->GetComponent<gg::Rigidbody2D>()) body->AddForce({push, 0});
        }
        Counter += 1;
        co_await gg::WaitSeconds{0.2};
    }
}

void GateOfShots::DestroyThis() { gameObject().scene()->Destroy(&gameObject()); }

gg::GameObject* EnemyEmitterTemplate(gg::Scene& scene, int i) {
    gg::GameObject* holder = scene.Find("EnemyGateHolder");
    auto* db = holder ? holder->GetComponent<EnemyGateHolder>() : nullptr;
    if (!db || i < 0 || i >= int(db->Gates.size())) return nullptr;
    return db->Gates[size_t(i)].get();
}

gg::GameObject* SpawnEmitter(gg::Scene& scene, int i, gg::Vec2 pos, const float* attack) {
    gg::GameObject* tpl = EnemyEmitterTemplate(scene, i);
    if (!tpl) return nullptr;
    gg::Vec3 at{pos.x, pos.y, 0};
    gg::GameObject* e = scene.Instantiate(*tpl, at, 0, nullptr);
    e->SetPosition(at);
    // A null attack leaves the AttackP that came with the template.
    if (attack)
        if (auto* g = e->GetComponent<GateOfShots>()) g->AttackP = *attack;
    return e;
}
