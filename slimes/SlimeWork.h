#pragma once
#include "platform/core/Scene.h"

// A slime's work assignment. Mining itself comes with the work module; the castle already
// needs WorkIndex, since a slime standing on a place never works.
class SlimeWork : public gg::BehaviourOf<SlimeWork> {
public:
    int WorkIndex = 0;  // 0: not working; otherwise the work place's number
};
