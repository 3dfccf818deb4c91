#include "battle/EnemyBehaviours.h"

#include <cmath>

#include "battle/DropsAndCoins.h"
#include "battle/GateWayHP.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"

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
