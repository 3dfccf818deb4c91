#pragma once
#include "platform/core/Scene.h"

// The start button. `Clickable` is false from a start until the battle is closed; while it is
// false the home-screen panels stay closed and the camera keeps to the battle view.
class ButtonStartBattle : public gg::BehaviourOf<ButtonStartBattle> {
public:
    static inline bool Clickable = true;
    static void ResetStatics() { Clickable = true; }
};
