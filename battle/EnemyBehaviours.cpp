/*
 * Moves enemies to the castle, lets them attack and carries them through death. EnemyMovement
 * compares the distance to the castle with the enemy's reach each physics step and sets animator
 * flags; the hooks at the end of the file then do the real strike, shot or emitter when an
 * animation state is left. EnemyNowHP of exactly 0 means dead: EnemyState raises "IsDead", and
 * EnemyDestroyAfterThis hands the enemy to DestroyAndDrop. Shots and emitters are copied from
 * templates found by index in holders in the scene, and carry the attack value given to them at
 * creation.
 */
#include "battle/EnemyBehaviours.h"

#include <cmath>

#include "battle/DropsAndCoins.h"
#include "battle/GateWayHP.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"

namespace {

// The exact comparison works because InstantDamage sets HP to 0 whenever a hit would take it
// below. An object without an enemy record doesn't count as dead.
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

// ---- EnemyState

void EnemyState::FixedUpdate() {
    if (enemystate && enemystate->EnemyNowHP == 0)
        if (auto* anim = GetComponent<gg::Animator>()) anim->SetBool("IsDead", true);
}

gg::Record<Enemy> EnemyState::DeepCopy() const {
    // Every field of the record is copied: its value copy is exactly that.
    return enemystate ? gg::Record<Enemy>::Copy(*enemystate) : gg::Record<Enemy>();
}

// ---- EnemyMovement

void EnemyMovement::Start() {
    if (gg::Scene* s = gameObject().scene()) gateway = s->Find("GateWayMain");
    // The shift is in hundredths: bounds of -50 and 50 move the stopping point by -0.50 to 0.49.
    // It comes before the minimum check, which has to see the final value.
    if (RandomPos) SpecificPoint += float(r.Range(RandomShiftLow, RandomShiftHigh)) / 100.0f;
    // A distance below the minimum (or negative) would never be met: the enemy would walk past.
    if (IsSpecificPointEnemy && SpecificPoint < MinAttackDistance) SpecificPoint = MinAttackDistance;
}

// Walks left until the castle is within reach, then stands and attacks. SwitchMovement is true
// while standing. Enemies without a point of their own stop at distance 1.
void EnemyMovement::approach(gg::Rigidbody2D* body, gg::Animator* anim, float distance, float speed) {
    float D = IsSpecificPointEnemy ? SpecificPoint : 1.0f;
    SwitchMovement = distance <= D;
    if (body) {
        if (SwitchMovement) {
            body->SetVelocity({0, 0});
        } else {
            body->AddForce({-20, 0});
            gg::Vec2 v = body->velocity();
            // The push builds up speed and this caps it, leaving vertical motion alone. With speed
            // 2, -2.4 becomes -2; a knock to the right at 3 also turns into -2 at once.
            if (std::abs(v.x) > std::abs(speed)) body->SetVelocity({-speed, v.y});
        }
    }
    if (anim) anim->SetBool("Attack", SwitchMovement);
}

void EnemyMovement::FixedUpdate() {
    auto* st = GetComponent<EnemyState>();
    if (!st || !st->enemystate || !gateway) return;
    const Enemy& e = *st->enemystate;
    auto* body = GetComponent<gg::Rigidbody2D>();
    auto* anim = GetComponent<gg::Animator>();
    // Enemies come from the right. Approaching uses the signed distance: one at or behind the
    // castle (pushed there, or past it within a step) is within reach, so it stops and attacks
    // instead of walking off the field.
    float ahead = gameObject().position().x - gateway->position().x;
    float d = std::abs(ahead);

    if (!IsItHasPattern) {
        approach(body, anim, ahead, e.EnemyMoveSpeed);
        return;
    }
    // Cleared on each step and raised again below, so the flag follows the current HP.
    if (anim) anim->SetBool("PatternChanged", false);
    // An enemy without HP has no share to compare; it counts as above half.
    float share = e.EnemyHP != 0 ? e.EnemyNowHP / e.EnemyHP : 1.0f;
    // Exactly half already belongs to the second pattern: with 100 HP it begins at 50.
    if (share > 0.5f) {
        approach(body, anim, ahead, e.EnemyMoveSpeed);
        if (anim) anim->SetBool("Attack2", false);
        return;
    }
    if (anim) anim->SetBool("PatternChanged", true);
    // The second pattern turns the rule round: too close means back off, far enough means stand
    // and use "Attack2". With SpecificPointP2 at 5, an enemy at 3 walks away and one at 5.1
    // attacks. SwitchMovement still means standing.
    SwitchMovement = !(d <= SpecificPointP2);
    if (body) {
        if (!SwitchMovement) {
            body->AddForce({20, 0});
            gg::Vec2 v = body->velocity();
            if (std::abs(v.x) > std::abs(e.EnemyMoveSpeed)) body->SetVelocity({e.EnemyMoveSpeed, v.y});
        } else {
            body->SetVelocity({0, 0});
        }
    }
    if (anim) {
        anim->SetBool("Attack", false);
        anim->SetBool("Attack2", SwitchMovement);
    }
    // The picture is mirrored while the enemy backs off to the right, and normal while it attacks.
    if (auto* sr = GetComponent<gg::SpriteRenderer>()) sr->flipX = !SwitchMovement;
}

// ---- EnemyHPGa

void EnemyHPGa::Start() {
    if (auto* st = gameObject().GetComponentInParent<EnemyState>(); st && st->enemystate) HPMax = st->enemystate->EnemyHP;
}

void EnemyHPGa::FixedUpdate() {
    auto* st = gameObject().GetComponentInParent<EnemyState>();
    if (!st || !st->enemystate) return;
    HPNow = st->enemystate->EnemyNowHP;
    // Without a maximum there is no share to compute, and the bar keeps its size.
    if (HPMax == 0) return;
    fill_ = HPNow / HPMax;
    // The left edge is taken once, before the first resize. Later the bar's own position moves
    // with its width, so measuring again would make the edge drift.
    if (!placed_) {
        leftX_ = gameObject().localPosition().x - FullWidth * 0.5f;
        placed_ = true;
    }
    float f = std::clamp(fill_, 0.0f, 1.0f);
    gg::Vec3 s = gameObject().localScale();
    s.x = FullWidth * f;
    gameObject().SetLocalScale(s);
    gg::Vec3 p = gameObject().localPosition();
    // Scaling works around the centre, so the centre must shift to hold the left edge still. With
    // the edge at -1 and a full width of 2, half HP gives width 1 and centre -0.5.
    p.x = leftX_ + FullWidth * f * 0.5f;
    gameObject().SetLocalPosition(p);
}

// ---- shots

void EnemyShotGB::Start() {
    // With a LifeTime of 0 or less no timer is set here, and something else has to remove the
    // shot.
    if (LifeTime > 0) gameObject().scene()->Destroy(&gameObject(), LifeTime);
}

void ShotIndex::Start() {
    gg::GameObject* holder = gameObject().scene()->Find("EnemyShotHolder");
    auto* db = holder ? holder->GetComponent<EnemyShotHoldingSC>() : nullptr;
    // An index outside the list leaves ShotEne as it was; while that is empty, CreateShot does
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
    // The attack value is read at the moment of firing, so a later change doesn't reach shots
    // already in the air.
    if (auto* gb = shot->GetComponent<EnemyShotGB>()) gb->ATKP = attackOf(gameObject());
}

void GateOfShots::Start() {
    // A gate placed under an enemy takes that enemy's attack. One made by SpawnEmitter is created
    // without a parent and keeps the value it was given there.
    if (gg::GameObject* parent = gameObject().parent())
        if (auto* st = parent->GetComponent<EnemyState>(); st && st->enemystate) AttackP = st->enemystate->EnemyAttackPoint;
    ShotDB = gameObject().scene()->Find("EnemyShotHolder");
    auto* db = ShotDB ? ShotDB->GetComponent<EnemyShotHoldingSC>() : nullptr;
    if (db && ShotIndex >= 0 && ShotIndex < int(db->Shots.size())) Shot = db->Shots[size_t(ShotIndex)];
    // Comes last because the sequence uses the attack value and shot template set above.
    StartSequence(LunchingShotsEnemy());
}

// Three shots leave at 0, 0.2 and 0.4 s; the sequence ends at 0.6 s and the gate is destroyed a
// second later. Without a template the rounds are still counted, so the gate goes away all the
// same.
gg::Sequence GateOfShots::LunchingShotsEnemy() {
    for (;;) {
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
            // Negative is to the left, towards the castle. With ShotSpeed 800 and RandomShot on,
            // the force lies between -1300 and -301.
            float push = RandomShot ? -ShotSpeed + float(r.Range(-500, 500)) : -ShotSpeed;
            if (auto* body = s->GetComponent<gg::Rigidbody2D>()) body->AddForce({push, 0});
        }
        Counter += 1;
        co_await gg::WaitSeconds{0.2};
    }
}

void GateOfShots::DestroyThis() { gameObject().scene()->Destroy(&gameObject()); }

// ---- emitters

gg::GameObject* EnemyEmitterTemplate(gg::Scene& scene, int i) {
    gg::GameObject* holder = scene.Find("EnemyGateHolder");
    auto* db = holder ? holder->GetComponent<EnemyGateHolder>() : nullptr;
    if (!db || i < 0 || i >= int(db->Gates.size())) return nullptr;
    return db->Gates[size_t(i)].get();
}

// A null attack leaves the template's own AttackP in the copy. Returns null when there is no
// template for the index.
gg::GameObject* SpawnEmitter(gg::Scene& scene, int i, gg::Vec2 pos, const float* attack) {
    gg::GameObject* tpl = EnemyEmitterTemplate(scene, i);
    if (!tpl) return nullptr;
    gg::Vec3 at{pos.x, pos.y, 0};
    gg::GameObject* e = scene.Instantiate(*tpl, at, 0, nullptr);
    e->SetPosition(at);
    if (attack)
        if (auto* g = e->GetComponent<GateOfShots>()) g->AttackP = *attack;
    return e;
}

// ---- hooks. A hook also runs when death interrupts an attack; a dead enemy does not strike.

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

// Has no death check because it belongs to the death animation itself. The enemy is only made
// invisible here: DestroyAndDrop still needs the object to spill coins from, and destroys it
// afterwards.
void EnemyDestroyAfterThis::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    gg::GameObject& enemy = a.gameObject();
    if (auto* dd = enemy.GetComponent<DestroyAndDrop>()) dd->IsAfterDeadMotion = true;
    if (auto* sr = enemy.GetComponent<gg::SpriteRenderer>()) sr->color = gg::Color{0, 0, 0, 0};
}

void GateCreation::OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) {
    if (isDead(a.gameObject())) return;
    RandomNumber = r.Range(0, 10);
    Spawn(a.gameObject(), RandomNumber);
}

// Draws 0 to 3 and 6 to 8, seven in ten, make emitter 3 in front of the enemy with its attack; the
// second group spreads up to 1.5 units vertically instead of 1. Draws 4, 5 and 9 make emitter 9 at
// the enemy's own position, without passing on an attack value.
void GateCreation::Spawn(gg::GameObject& enemy, int k) {
    gg::Scene& s = *enemy.scene();
    gg::Vec2 p = posOf(enemy);
    float atk = attackOf(enemy);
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
    // Types 0 and 2 share emitter 4 and type 1 uses 5. Any other value, or a missing TypeOfDragon,
    // spawns nothing.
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
    // Six emitters appear in one go, each at its own random place; Instant ends up holding just
    // the last.
    for (int i = 0; i < 6; ++i)
        Instant = SpawnEmitter(*enemy.scene(), 8, {p.x - 1.2f + u(r, -100, 100), p.y + u(r, -200, 200)}, &atk);
}
