#pragma once
#include <string_view>

#include "platform/util/Image.h"

// Responsible for handing slime pictures to the slime behaviours. The scene sets a source when
// it is built, so the behaviours show the generated pictures without depending on the generator.
class SlimeSpriteSource {
public:
    enum class Pose { Idle, Squash, Stretch, Work };
    virtual ~SlimeSpriteSource() = default;
    virtual gg::Sprite Get(int element, std::string_view rank, Pose pose) const = 0;
};
