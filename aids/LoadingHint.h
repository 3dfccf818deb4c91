#pragma once
#include "platform/core/Graphics.h"

// On the black screen between the title and the game: "Loading" with dots that come and go, and
// a slime bouncing beside it, so that the wait shows life.
class LoadingHint : public gg::BehaviourOf<LoadingHint> {
public:
    gg::Ref<gg::Text> Label;
    gg::Ref<gg::GameObject> Slime;
    static constexpr float kDotSeconds = 0.3f;

    void Update() override;

private:
    float t_ = 0;
    gg::Vec3 slimeAt_{};
    bool started_ = false;
};
