#pragma once
#include "platform/core/Scene.h"

// The boss raid confirmation; the raid flow itself comes with the raids.
class RaidConfirm : public gg::BehaviourOf<RaidConfirm> {
public:
    static inline int BossIndexReal = -1;  // boss of the raid being fought, -1 for none
    static void ResetStatics() { BossIndexReal = -1; }
};
