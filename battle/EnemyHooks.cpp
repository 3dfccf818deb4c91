/*
 * Turns the end of an enemy's animation states into effects in the battle. The attack hooks first
 * ask isDead, then strike the castle, let ShotIndex fire, or read the enemy's position and attack
 * and pass them to SpawnEmitter. The death hook works the other way round: it raises a flag on
 * DestroyAndDrop and hides the sprite.
 */
#include "battle/EnemyHooks.h"

#include <cmath>

#include "battle/DropsAndCoins.h"
#include "battle/EnemyBehaviours.h"
#include "battle/EnemyShots.h"
#include "battle/GateWayHP.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"

namespace {

// Tests for exactly 0, as EnemyState does before it sets "IsDead". An enemy without a record
// counts as alive.
bool isDead(const gg::GameObject& enemy) {
    auto* st = enemy.GetComponent<EnemyState>();
    return st && st->enemystate && st->enemystate->EnemyNowHP == 0;
}

float attackOf(const gg::GameObject& enemy) {
    auto* st = enemy.GetComponent<EnemyState>();
    return st && st->enemystate ? st->enemystate->EnemyAttackPoint : 0.0f;
}

gg::Vec2 posOf(const gg::GameObject& o) {
    gg::Vec3 p = o.position();
    return {p.x, p.y};
}

// u(a, b): a whole number from a up to but not including b, in hundredths.
float u(gg::Random& r, int a, int b) { return float(r.Range(a, b)) / 100.0f; }

}  // namespace

// A hook also runs when death interrupts an attack; a dead enemy does not strike.

void Dealing::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    gg::GameObject& enemy = a.gameObject();
    if (isDead(enemy)) return;
    gg::GameObject* gate = enemy.scene()->Find("GateWayMain");
    if (auto* hp = gate ? gate->GetComponent<GateWayHP>() : nullptr) hp->DamagedByMon(&enemy);
}

void CreateShot::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    if (isDead(a.gameObject())) return;
    if (auto* si = a.gameObject().GetComponent<ShotIndex>()) si->CreateShot();
}

void EnemyDestroyAfterThis::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    gg::GameObject& enemy = a.gameObject();
    if (auto* dd = enemy.GetComponent<DestroyAndDrop>()) dd->IsAfterDeadMotion = true;
    // Alpha 0 hides the body while the object lives on, since DestroyAndDrop still has loot to
    // spill.
    if (auto* sr = enemy.GetComponent<gg::SpriteRenderer>()) sr->color = gg::Color{0, 0, 0, 0};
}

void GateCreation::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    if (isDead(a.gameObject())) return;
    RandomNumber = r.Range(0, 10);
    Spawn(a.gameObject(), RandomNumber);
}

void GateCreation::Spawn(gg::GameObject& enemy, int k) {
    gg::Scene& s = *enemy.scene();
    gg::Vec2 p = posOf(enemy);
    float atk = attackOf(enemy);
    // Draws 0 to 3 and 6 to 8 open emitter 3 to the left of the enemy, the second group with a
    // taller spread (1.5 instead of 1). Draws 4, 5 and 9 open emitter 9 on the enemy itself and
    // keep its own AttackP.
    if (k <= 3) {
        Instant = SpawnEmitter(s, 3, {p.x - 1.2f + u(r, -100, 100), p.y + u(r, -100, 100)}, &atk);
    } else if (k >= 6 && k <= 8) {
        Instant = SpawnEmitter(s, 3, {p.x - 1.2f + u(r, -100, 100), p.y + u(r, -150, 150)}, &atk);
    } else {
        Instant = SpawnEmitter(s, 9, p, nullptr);
    }
}

void GateCreationRedDragon::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    gg::GameObject& enemy = a.gameObject();
    if (isDead(enemy)) return;
    auto* type = enemy.GetComponent<TypeOfDragon>();
    int v = type ? type->TypeOfDragonV : -1;
    // Kinds 0 and 2 share emitter 4 and kind 1 has emitter 5; another kind, or no TypeOfDragon,
    // opens nothing.
    int which = (v == 0 || v == 2) ? 4 : v == 1 ? 5 : -1;
    if (which < 0) return;
    gg::Vec2 p = posOf(enemy);
    float atk = attackOf(enemy);
    Instant = SpawnEmitter(*enemy.scene(), which, {p.x - 3, p.y + u(r, -100, 100)}, &atk);
}

void TreeScript::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    gg::GameObject& enemy = a.gameObject();
    if (isDead(enemy)) return;
    gg::Vec2 p = posOf(enemy);
    float atk = attackOf(enemy);
    // Six emitters open at once, each 0.2 to 2.2 to the left with its own height; Instant keeps
    // just the last.
    for (int i = 0; i < 6; ++i)
        Instant = SpawnEmitter(*enemy.scene(), 8, {p.x - 1.2f + u(r, -100, 100), p.y + u(r, -200, 200)}, &atk);
}
