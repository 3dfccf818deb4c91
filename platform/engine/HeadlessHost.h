#pragma once
#include <functional>

#include "platform/engine/SceneManager.h"

namespace gg {

// Runs the current scene without a window at a fixed frame time, so that runs are repeatable.
class HeadlessHost {
public:
    float frameTime = 1.0f / 60.0f;
    // Called before each frame, with the frame's number from 0 (input injection, autoplay).
    std::function<void(Scene&, long)> beforeFrame;
    // Return true to stop after this frame.
    std::function<bool(Scene&, long)> afterFrame;

    // Runs until `frames` frames have passed (or afterFrame says stop); frames < 0 runs until stopped.
    long Run(long frames);
};

}  // namespace gg
