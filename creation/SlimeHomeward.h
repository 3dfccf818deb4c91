#pragma once
#include "platform/core/Scene.h"

// A slime that finds itself outside the home field in the field's world (a new one tumbles out of
// the creator in its own room) rests a moment, hops off to the right, towards home, and drops
// back into the home field from above. Slimes on the castle or at work are where they belong.
class SlimeHomeward : public gg::BehaviourOf<SlimeHomeward> {
public:
    float fieldMinX = -8.5f, fieldMaxX = 8.5f;  // the home field
    float restSeconds = 1.5f;                   // before it sets off
    float restBrake = 0.95f;                    // its roll keeps this much a step while it rests: it stops in sight
    float walkSpeed = 3;
    float leaveX = -27;                         // past this it is out of sight of the room it was in
    float giveUpSeconds = 8;                    // it arrives after this long whatever happened on the way
    gg::Vec3 arrival{-6, 1.5f, 10};             // where it drops into the home field

    void FixedUpdate() override;
    bool away() const { return away_; }

private:
    float timer_ = 0;
    bool away_ = false;
};
