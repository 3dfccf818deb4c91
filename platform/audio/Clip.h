#pragma once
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

    // Seconds; a clip without a usable rate has no length rather than an infinite one.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace gg
