#include "platform/util/Random.h"

#include <chrono>
#include <random>

namespace gg {

namespace {

std::optional<std::uint64_t> g_baseSeed;
std::uint64_t g_sequence = 0;

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t ClockSeed() {
    std::uint64_t entropy = 0;
    try {
        std::random_device rd;
        entropy = (std::uint64_t(rd()) << 32) ^ rd();
    } catch (...) {
        // No entropy source: the clock alone still differs from run to run.
    }
    const auto ticks = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    static std::uint64_t made = 0;  // two generators made in the same tick still differ
    return Mix64(entropy ^ Mix64(ticks + kGolden * ++made));
}

}  // namespace

Random::Random() {
    if (g_baseSeed) {
        Seed(DerivedSeed(*g_baseSeed, g_sequence++));
    } else {
        Seed(ClockSeed());
    }
}

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::SetBaseSeed(std::optional<std::uint64_t> seed) {
    g_baseSeed = seed;
    g_sequence = 0;
}

std::optional<std::uint64_t> Random::BaseSeed() { return g_baseSeed; }

void Random::ResetSequence() { g_sequence = 0; }

std::uint64_t Random::DerivedSeed(std::uint64_t base, std::uint64_t n) {
    // Output n of a splitmix64 stream started at the base seed.
    return Mix64(base + kGolden * (n + 1));
}

void Random::Seed(std::uint64_t seed) {
    // Expand with splitmix64, as the generator's authors advise; never all zero.
    std::uint64_t x = seed;
    for (auto& word : s_) {
        x += kGolden;
        word = Mix64(x);
    }
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t n) {
    if (n == 0) return 0;
    // Reject the lowest (2^64 mod n) values so that every remainder is equally likely.
    const std::uint64_t threshold = (0 - n) % n;
    for (;;) {
        const std::uint64_t x = NextU64();
        if (x >= threshold) return x % n;
    }
}

std::int64_t Random::RangeLong(std::int64_t a, std::int64_t b) {
    if (b <= a) return a;
    // Unsigned arithmetic: the span of any two int64 values fits a uint64 and wraps back correctly.
    const std::uint64_t span = std::uint64_t(b) - std::uint64_t(a);
    return std::int64_t(std::uint64_t(a) + Below(span));
}

int Random::Range(int a, int b) { return int(RangeLong(a, b)); }

int Random::RangeInclusive(int a, int b) { return int(RangeLong(a, std::int64_t(b) + 1)); }

float Random::Value01() { return float(NextU64() >> 40) * 0x1.0p-24f; }

double Random::NextDouble() { return double(NextU64() >> 11) * 0x1.0p-53; }

float Random::RangeFloat(float a, float b) { return a + (b - a) * Value01(); }

}  // namespace gg
