#pragma once
#include "platform/core/Scene.h"

// On the creator in the world: a tap opens the creator panel with the inventory panel beside it.
class ButtonSwitSC : public gg::BehaviourOf<ButtonSwitSC> {
public:
    static inline bool SwitSC = false;  // the creator panel is open
    gg::Ref<gg::GameObject> target, target2;  // shown when the creator opens: its panel, the inventory panel
    gg::Ref<gg::GameObject> slotM, slotC, DatabaseSCCore, DatabaseSCMaterial;  // not used

    void OnMouseDown() override;
    static bool Switcher() { return SwitSC; }
    static void ResetStatics() { SwitSC = false; }
};
