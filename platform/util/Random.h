#pragma once
#include <cstdint>
#include <optional>

namespace gg {

// The generator a behaviour owns. xoshiro256** with our own ranged draws, so that a seed gives
// the same numbers with every compiler and standard library.
//
// Seeding: while no base seed is set, every new generator is seeded from the clock. With a base
// seed, the n-th generator made since SetBaseSeed / ResetSequence gets a seed derived from
// (base seed, n), which makes a whole run repeatable as long as behaviours are made in the same
// order. The engine is single-threaded; so is this bookkeeping.
class Random {
public:
    Random();                              // next seed of the sequence (or the clock)
    explicit Random(std::uint64_t seed);   // a fixed seed, outside the sequence

    static void SetBaseSeed(std::optional<std::uint64_t> seed);  // also restarts the sequence
    static std::optional<std::uint64_t> BaseSeed();
    static void ResetSequence();  // called on scene load
    // The seed the n-th generator of the sequence gets for this base seed.
    static std::uint64_t DerivedSeed(std::uint64_t base, std::uint64_t n);

    // A whole number from a up to but not including b; a when b <= a. Unbiased.
    int Range(int a, int b);
    // A whole number from a to b, both included; a when b <= a.
    int RangeInclusive(int a, int b);
    // As Range, for 64-bit amounts (money).
    std::int64_t RangeLong(std::int64_t a, std::int64_t b);
    // Uniform in [0, 1).
    float Value01();
    double NextDouble();
    // a + (b - a) * Value01(): from a towards b; either order works.
    float RangeFloat(float a, float b);

    std::uint64_t NextU64();
    // Uniform in [0, n); 0 when n is 0.
    std::uint64_t Below(std::uint64_t n);

private:
    void Seed(std::uint64_t seed);
    std::uint64_t s_[4];
};

}  // namespace gg
