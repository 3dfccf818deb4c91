#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gg {

// A finished piece of sound: mono samples in -1..1. Clips are immutable once made and are
// shared between every source and voice that plays them.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    // Long clips (music) hold 16-bit samples here instead, at half the memory; `samples` is then
    // empty.
    std::vector<std::int16_t> samples16;

    std::size_t frames() const { return samples.empty() ? samples16.size() : samples.size(); }
    float at(std::size_t i) const {
        return samples.empty() ? static_cast<float>(samples16[i]) * (1.0f / 32767.0f) : samples[i];
    }
    // Seconds; a clip without a usable rate has no length rather than an infinite one.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace gg
