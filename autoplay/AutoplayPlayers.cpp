#include "autoplay/AutoplayPlayers.h"

#include <chrono>
#include <cmath>

namespace auto_moves {

namespace {
// Far past any generator the game makes, so the player's stream is never one of the game's.
constexpr std::uint64_t kPlayerStream = std::uint64_t(1) << 40;
}  // namespace

std::optional<PlayerKind> PlayerKindNamed(const std::string& name) {
    if (name == kNovice.name) return PlayerKind::Novice;
    if (name == kCasual.name) return PlayerKind::Casual;
    if (name == kExpert.name) return PlayerKind::Expert;
    return std::nullopt;
}

void Player::Use(PlayerKind kind, std::optional<std::uint64_t> baseSeed) {
    model_ = kind == PlayerKind::Novice ? &kNovice : kind == PlayerKind::Casual ? &kCasual : &kExpert;
    const std::uint64_t clock = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    rng_ = gg::Random(gg::Random::DerivedSeed(baseSeed ? *baseSeed : clock, kPlayerStream));
    nextSkillAt = 0;
    advice = {};
}

CardAdvice CardAdvice::From(const std::string& tip) {
    auto says = [&](const char* words) { return tip.find(words) != std::string::npos; };
    return {says("level up") || says("stronger slimes"), says("raise the castle") || says("castle upgrades"), says("place more") || says("new slime")};
}

double Player::Uniform(double a, double b) { return a + (b - a) * rng_.NextDouble(); }

double Player::AimError() { return AimError(model_->aimErrorDegrees); }

double Player::AimError(double degrees) {
    if (degrees <= 0) return 0;
    // Box-Muller, on our own draws so that a seed gives the same error everywhere.
    const double u = 1.0 - rng_.NextDouble(), v = rng_.NextDouble();
    return degrees * std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

}  // namespace auto_moves
