#pragma once
// Slime shots in flight: their three-second life, the trail of pieces following the head, the
// ground (arrows stick, magic shots burst into a pooled explosion) and the enemies' hit areas.
//
// A shot: root (Rigidbody2D, ThrowingShot) -> pieces 0..n (sprite, query-only trigger BoxCollider2D
// tagged "ThrowingObject", ShotFollower; magic pieces ExpolosiveColision). The root's body is the
// shot's only one: pieces are carried by hand, so they need none, only their hit tests.
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"

inline constexpr const char* kThrowingObjectTag = "ThrowingObject";

// Fires one slime's volley of pooled shot pieces along the aim.
class ThrowingShot : public gg::BehaviourOf<ThrowingShot> {
public:
    static constexpr double kLifeSeconds = 3.0;
    gg::Ref<gg::GameObject> ShotOrigin;      // the slime that fired it
    gg::Ref<gg::GameObject> ShotOriginalDB;  // its pool

    void OnEnable() override;
    void SetFalseThis();
    void DestroyThis();
};

// Turns a shot piece along its flight and returns it to its pool when it leaves the field.
class ShotFollower : public gg::BehaviourOf<ShotFollower> {
public:
    gg::Ref<gg::GameObject> followingTarget;
    int MyIndex = 0;
    bool IsHitGround = false;
    gg::Color OriginalColor{};
    gg::Color Blank{0, 0, 0, 0};
    float AngleDifference = 0;

    void Start() override;
    void OnEnable() override { IsHitGround = false; }
    void FixedUpdate() override;

private:
    bool started_ = false;
};

// Shows a magic shot's explosion where it hits.
class ExpolosiveColision : public gg::BehaviourOf<ExpolosiveColision> {
public:
    gg::Ref<gg::GameObject> EXPDB;          // explosion pool
    gg::Ref<gg::GameObject> EXDBUsedParen;  // explosions playing
    void EXP();
};

// Returns an explosion effect to its pool once it has played.
class EXPindex : public gg::BehaviourOf<EXPindex> {
public:
    gg::Ref<gg::GameObject> Parent;  // the explosion's pool
};

// On the state an explosion's animation reaches when it is over: back into the pool.
class SetTheShotRightPos : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};

// On the ground's trigger.
class GroundScript : public gg::BehaviourOf<GroundScript> {
public:
    void OnTriggerEnter2D(gg::Collider2D& other) override;
};

// On an enemy's hit area (a child of the enemy).
class HitTheShot : public gg::BehaviourOf<HitTheShot> {
public:
    gg::Ref<gg::GameObject> SoundDB;  // "SoundSources"
    void Start() override;
    void OnTriggerEnter2D(gg::Collider2D& other) override;
};

// Flies Projectile to Target along a parabola of the given launch angle (a scripted throw).
class ThrowSimulator : public gg::BehaviourOf<ThrowSimulator> {
public:
    gg::Ref<gg::GameObject> Target;
    float firingAngle = 45;
    float gravity = 9.8f;
    gg::Ref<gg::GameObject> Projectile;

    struct Flight {
        float v = 0, vx = 0, vy = 0, T = 0;
        bool valid = false;  // angles of 0 or 90 degrees (and no distance) have no parabola
    };
    static Flight Plan(float distance, float firingAngleDeg, float gravity);

    void Start() override;

private:
    gg::Sequence SimulateProjectile();
};

// Test behaviours.
class NewBehaviourScript : public gg::BehaviourOf<NewBehaviourScript> {
public:
    static inline float Horizontal = 0;  // the raw "Horizontal" input axis, set by the host
    void FixedUpdate() override;
    static void ResetStatics() { Horizontal = 0; }
};

// Switches off the collider of whatever enters its trigger.
class ColiDestroy : public gg::BehaviourOf<ColiDestroy> {
public:
    void OnTriggerEnter2D(gg::Collider2D& other) override;
};
