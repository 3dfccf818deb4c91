/*
 * Animates the loading label and the slime from elapsed time, moving the slime about the place it
 * had at the first update.
 */
#include "aids/LoadingHint.h"

#include <cmath>
#include <string>

using namespace gg;

void LoadingHint::Update() {
    if (!started_) {
        started_ = true;
        if (Slime) slimeAt_ = Slime->localPosition();
    }
    t_ += Time::deltaTime;
    // One more dot every 0.3 s, from none to three: t_ = 0.7 shows two.
    if (Label) Label->text = "Loading" + std::string(std::size_t(t_ / kDotSeconds) % 4, '.');
    if (Slime) {
        // A hop every 0.6 s, squashed as it lands.
        const float hop = std::fabs(std::sin(t_ * 5.236f));
        Slime->SetLocalPosition(slimeAt_ + Vec3{0, hop * 18, 0});
        Slime->SetLocalScale({1.0f + (1 - hop) * 0.12f, 1.0f - (1 - hop) * 0.12f, 1});
    }
}
