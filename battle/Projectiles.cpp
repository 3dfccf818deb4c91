/*
 * Runs a slime shot from launch to its return to the pool. Enabling the root starts a timer that
 * parks it again, while each physics step draws the pieces along behind it in a chain. Trigger
 * hits end or use the flight: the ground stops a piece and bursts one that can explode, and an
 * enemy's hit area hands the firing slime to the damage holder. A burst parks the shot at once and
 * borrows an explosion, which an animator state later returns to its own pool. ThrowSimulator
 * stands apart and moves its projectile by a coroutine, without physics.
 */
#include "battle/Projectiles.h"

#include <box2d/box2d.h>

#include <cmath>

#include "battle/Damage.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/Motion.h"
#include "presentation/SoundController.h"

using namespace gg;

namespace {
constexpr float kRad2Deg = 57.29578f;
constexpr float kTrailSmoothTime = 0.02f;
// Measured along x alone, so a piece directly above or below its target counts as lying on it.
constexpr float kTrailHideDistance = 0.1f;
}  // namespace

// ---- ThrowingShot

void ThrowingShot::OnEnable() {
    // A shot that burst early and is launched again keeps its full life: the call left over
    // from its previous flight must not cut this one short.
    CancelInvoke("SetFalseThis");
    Invoke("SetFalseThis", kLifeSeconds, [this] { SetFalseThis(); });
}

void ThrowingShot::SetFalseThis() {
    // EXP can call this before the three seconds are up; the timer's call is then still pending
    // and is dropped here.
    CancelInvoke("SetFalseThis");
    gameObject().SetParent(ShotOriginalDB.get());
    gameObject().SetActive(false);
}

void ThrowingShot::DestroyThis() { gameObject().scene()->Destroy(&gameObject()); }

// ---- ShotFollower

void ShotFollower::Start() {
    if (started_) return;
    started_ = true;
    if (auto* sr = GetComponent<SpriteRenderer>()) OriginalColor = sr->color;
    Blank = Color{0, 0, 0, 0};
    MyIndex = gameObject().siblingIndex();
    GameObject* parent = gameObject().parent();
    // The pieces form a chain: piece 0 follows the root and piece 3 follows piece 2. The order of
    // the siblings therefore decides the shape of the trail.
    followingTarget = MyIndex == 0 ? parent : (parent ? parent->child(MyIndex - 1) : nullptr);
}

void ShotFollower::FixedUpdate() {
    // The first physics step of a launch can come before Start.
    if (!started_) Start();
    if (IsHitGround || !followingTarget) return;
    GameObject& self = gameObject();
    Vec2 goal = followingTarget->position().xy();
    auto* sr = GetComponent<SpriteRenderer>();
    if (std::abs(self.position().x - goal.x) > kTrailHideDistance) {
        if (sr) sr->color = OriginalColor;
    } else if (MyIndex > 0 && sr) {
        sr->color = Blank;  // lying on the piece ahead: hidden
    }
    // The heading below is taken after this move, from the new position to the goal.
    // AngleDifference is subtracted to allow for the way the sprite is drawn.
    SmoothMove(self, goal, kTrailSmoothTime);
    Vec2 d = goal - self.position().xy();
    // On top of its target the piece has no heading of its own: it keeps the one it has.
    if (d.sqrLength() > 1e-10f) self.SetRotation(std::atan2(d.y, d.x) * kRad2Deg - AngleDifference);
}

// ---- explosions

void ExpolosiveColision::EXP() {
    // Read before the shot is reparented and switched off, so the explosion appears where the
    // piece struck.
    Vec3 at = gameObject().position();
    if (GameObject* root = gameObject().parent())
        if (auto* shot = root->GetComponent<ThrowingShot>()) shot->SetFalseThis();
    // Moving the explosion under EXDBUsedParen takes it out of the pool, so the next burst finds
    // another one at child 0. Without a pool nothing plays, but the shot has already gone back.
    GameObject* fx = EXPDB ? EXPDB->child(0) : nullptr;
    if (!fx) return;
    fx->SetActive(true);
    fx->SetPosition(at);
    fx->SetParent(EXDBUsedParen.get());
}

void SetTheShotRightPos::OnStateEnter(Animator& a, const AnimatorStateInfo&) {
    GameObject& o = a.gameObject();
    // An explosion without EXPindex is still switched off, but stays under its current parent.
    if (auto* idx = o.GetComponent<EXPindex>()) o.SetParent(idx->Parent.get());
    o.SetActive(false);
}

// ---- ground and hit areas

void GroundScript::OnTriggerEnter2D(Collider2D& other) {
    GameObject& piece = other.gameObject();
    if (piece.tag != kThrowingObjectTag) return;
    // Stops this piece's following until the next OnEnable; the pieces behind it go on closing up
    // until they touch the ground themselves.
    if (auto* f = piece.GetComponent<ShotFollower>()) f->IsHitGround = true;
    if (auto* body = piece.GetComponent<Rigidbody2D>()) {
        body->SetFreezeRotation(true);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    if (auto* exp = piece.GetComponent<ExpolosiveColision>()) exp->EXP();
}

void HitTheShot::Start() {
    if (!SoundDB) SoundDB = gameObject().scene()->Find("SoundSources");
}

void HitTheShot::OnTriggerEnter2D(Collider2D& other) {
    GameObject& piece = other.gameObject();
    if (piece.tag != kThrowingObjectTag) return;
    if (auto* sc = SoundDB ? SoundDB->GetComponent<SoundController>() : nullptr) sc->CallHitSound();
    GameObject* enemy = gameObject().parent();
    // The damage holder is found by position: child 0 of the enemy's child 1. Reordering the
    // enemy's children would leave the hit sound playing but no damage dealt.
    GameObject* area = enemy ? enemy->child(1) : nullptr;
    GameObject* holder = area ? area->child(0) : nullptr;
    auto* dmg = holder ? holder->GetComponent<InstantDamage>() : nullptr;
    GameObject* root = piece.parent();
    auto* shot = root ? root->GetComponent<ThrowingShot>() : nullptr;
    if (dmg && shot) dmg->Damaged(shot->ShotOrigin);
}

// ---- ThrowSimulator

ThrowSimulator::Flight ThrowSimulator::Plan(float d, float angleDeg, float g) {
    Flight f;
    float th = angleDeg * 0.017453292f;
    float s2 = std::sin(2 * th);
    if (!(d > 0) || !(g > 0) || !(s2 > 1e-6f) || !(std::cos(th) > 1e-6f)) return f;
    // Solves the range formula d = v² sin(2θ) / g for v. With d = 9.8, 45 degrees and g = 9.8, v
    // is 9.8, vx about 6.93 and T about 1.41 seconds.
    f.v = std::sqrt(d / (s2 / g));
    f.vx = f.v * std::cos(th);
    f.vy = f.v * std::sin(th);
    f.T = d / f.vx;
    f.valid = true;
    return f;
}

void ThrowSimulator::Start() { StartSequence(SimulateProjectile()); }

Sequence ThrowSimulator::SimulateProjectile() {
    co_await WaitSeconds{1.5};
    if (!Projectile || !Target) co_return;
    Vec2 from = gameObject().position().xy();
    Projectile->SetPosition(from);
    // The target's position is read once, so the flight does not follow a target that moves later.
    Vec2 to = Target->position().xy();
    Flight f = Plan(Vec2::Distance(from, to), firingAngle, gravity);
    if (!f.valid) co_return;  // no parabola reaches the target: the projectile stays put
    Vec2 fwd = (to - from).normalized();
    Vec2 up{-fwd.y, fwd.x};
    Projectile->SetRotation(std::atan2(fwd.y, fwd.x) * kRad2Deg);
    float t = 0;
    while (t < f.T) {
        co_await NextFrame{};
        if (!Projectile) co_return;
        float dt = Time::deltaTime;
        // The parabola is laid on the line from start to target: fwd runs along it and up is fwd
        // turned 90 degrees to the left, so gravity pulls back towards that line.
        Vec2 step = fwd * (f.vx * dt) + up * ((f.vy - gravity * t) * dt);
        Projectile->SetPosition(Projectile->position().xy() + step);
        t += dt;
    }
}

// ---- test behaviours

void NewBehaviourScript::FixedUpdate() {
    if (auto* body = GetComponent<Rigidbody2D>()) body->AddForce(Vec2{1, 0} * Horizontal, ForceMode::Impulse);
}

void ColiDestroy::OnTriggerEnter2D(Collider2D& other) { other.SetEnabled(false); }
