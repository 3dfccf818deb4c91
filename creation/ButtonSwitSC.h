#pragma once
#include "platform/core/Scene.h"

// The slime creator panel's switch.
class ButtonSwitSC : public gg::BehaviourOf<ButtonSwitSC> {
public:
    static inline bool SwitSC = false;
    static void ResetStatics() { SwitSC = false; }
};
