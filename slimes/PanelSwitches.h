#pragma once
#include "platform/core/Scene.h"

// Switches of the slime panels: each is true while its panel should be shown.
class MoveStatusUI : public gg::BehaviourOf<MoveStatusUI> {
public:
    static inline bool SwitchStatusUI = false;
    static void ResetStatics() { SwitchStatusUI = false; }
};

class MoveWorkUI : public gg::BehaviourOf<MoveWorkUI> {
public:
    static inline bool SwitchWorkUI = false;
    static void ResetStatics() { SwitchWorkUI = false; }
};

class SlimeCasUITrans : public gg::BehaviourOf<SlimeCasUITrans> {
public:
    static inline bool SwitchCasUI = false;
    static void ResetStatics() { SwitchCasUI = false; }
};
