#include "creation/SlimeHomeward.h"

#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

void SlimeHomeward::FixedUpdate() {
    auto* st = GetComponent<SlimeState>();
    auto* work = GetComponent<SlimeWork>();
    auto* wander = GetComponent<SlimeWander>();
    const float x = gameObject().position().x;
    const bool free = st && st->slimeState && st->slimeState->SlimePlaceIndex == -1 && (!work || work->WorkIndex == 0);
    if (!free || (x >= fieldMinX && x <= fieldMaxX)) {
        if (away_ && wander) wander->SetEnabled(true);
        away_ = false;
        timer_ = 0;
        return;
    }
    // Its wandering keeps to the home field's bounds: it would pace against them out here.
    if (wander && wander->enabled()) wander->SetEnabled(false);
    away_ = true;
    timer_ += Time::fixedDeltaTime;
    auto* rb = GetComponent<Rigidbody2D>();
    if (timer_ < restSeconds) {
        // A new slime tumbles out fast; it comes to rest on the room's open floor, not under the
        // controls at the room's edge.
        if (rb) rb->SetVelocity({rb->velocity().x * restBrake, rb->velocity().y});
        return;
    }
    if (x < leaveX && timer_ < giveUpSeconds) {
        if (rb) rb->SetVelocity({walkSpeed, rb->velocity().y});
        if (auto* sr = GetComponent<SpriteRenderer>()) sr->flipX = true;
        return;
    }
    gameObject().SetPosition(arrival);
    if (rb) rb->SetVelocity({0, 0});
    if (wander) wander->SetEnabled(true);
    away_ = false;
    timer_ = 0;
}
