#pragma once
#include "platform/core/Scene.h"

// Switches of the slime panels: each is true while its panel should be shown.
class MoveStatusUI : public gg::BehaviourOf<MoveStatusUI> {
public:
    // The status panel slides to TargetDummy while SwitchStatusUI is set, else back to
    // OriginalDummy, where it deactivates itself; the switch clears while no slime is selected.
    gg::Ref<gg::GameObject> OriginalDummy, TargetDummy;
    gg::Ref<gg::GameObject> SS;  // holder of SlimeSelection
    void Update() override;

    static inline bool SwitchStatusUI = false;
    static void ResetStatics() { SwitchStatusUI = false; }

    void SetSwitValue() { SwitchStatusUI = !SwitchStatusUI; }
    // The status panel with the inventory beside it (for equipping), and both closed together
    // with every item details panel.
    static void SetSwitValueToTrueWithInv();
    static void SetSwitValueTofalseWithInv();
};

// The work panel: slides to TargetDummy while SwitchWorkUI is set, else back to OriginalDummy,
// where it deactivates itself; it closes when no slime is selected.
class MoveWorkUI : public gg::BehaviourOf<MoveWorkUI> {
public:
    static inline bool SwitchWorkUI = false;
    gg::Ref<gg::GameObject> OriginalDummy;  // hidden position
    gg::Ref<gg::GameObject> TargetDummy;    // shown position
    gg::Ref<gg::GameObject> SS;             // holder of SlimeSelection

    void Update() override;
    void SetSwitValue() { SwitchWorkUI = !SwitchWorkUI; }
    static void ResetStatics() { SwitchWorkUI = false; }
};

// The placement panel: slides to TargetDummy while SwitchCasUI is set, else back to
// OriginalDummy, where it deactivates itself. With no slime selected it closes, except in the
// battle view.
class SlimeCasUITrans : public gg::BehaviourOf<SlimeCasUITrans> {
public:
    static inline bool SwitchCasUI = false;
    gg::Ref<gg::GameObject> OriginalDummy;  // hidden position
    gg::Ref<gg::GameObject> TargetDummy;    // shown position
    gg::Ref<gg::GameObject> SS;             // holder of SlimeSelection

    void Update() override;
    void SetSwitValue() { SwitchCasUI = !SwitchCasUI; }
    static void ResetStatics() { SwitchCasUI = false; }
};
