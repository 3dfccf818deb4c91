#pragma once
// The slime creator's panel: its slide, its open, close and create buttons, the creation bar and
// the Back control.
#include "creation/ButtonSwitSC.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "slimes/SlimeSelection.h"

// The creator panel: slides to `Dummy` while open and allowed to move in, else back to
// `DummyOriginal`, where it deactivates itself.
class TransFormUISC : public gg::BehaviourOf<TransFormUISC> {
public:
    gg::Ref<gg::GameObject> Dummy;          // open position
    gg::Ref<gg::GameObject> DummyOriginal;  // closed position
    gg::Ref<gg::GameObject> Swit;           // not used
    static inline bool clickable = true;    // false while a creation or an egg sequence runs
    int View = 3;                           // the camera view the creator stands in

    void Update() override;
    static void ResetStatics() { clickable = true; }

private:
    gg::Vec3 target{}, Original{}, temp{-288, 0, 0};
};

// Opens and closes the slime creator panel from its toggle.
class ButtonClickUISC : public gg::BehaviourOf<ButtonClickUISC> {
public:
    void OnClickSC() { ButtonSwitSC::SwitSC = !ButtonSwitSC::SwitSC; }
};

// Closes the slime creator panel and the inventory beside it.
class ButtonCloseSC : public gg::BehaviourOf<ButtonCloseSC> {
public:
    void ClickSwitSCFalse();
};

// Marks the panel's Create button; the creation itself is ClickCreateButton's.
class ButtonConfirmSC : public gg::BehaviourOf<ButtonConfirmSC> {};

// On the creator panel: flags for a closing animation the panel does not play.
class AnimeSc : public gg::BehaviourOf<AnimeSc> {
public:
    static inline bool IsClosingSC = false;
    static inline bool IsAfterClsingSC = false;
    static void ResetStatics() { IsClosingSC = IsAfterClsingSC = false; }
};

// On the creation bar: drains it while a creation runs and shows its "creating" decoration.
class BarAuto : public gg::BehaviourOf<BarAuto> {
public:
    void Update() override;
};

// Shows `Dis` (the Back button) exactly while a slime is selected; `ClickDisa` deselects.
// The game has one selection, on "SC"; `ButtonCancel` is where this control reads it.
class ScriptDissa : public gg::BehaviourOf<ScriptDissa> {
public:
    gg::Ref<gg::GameObject> Dis;
    gg::Ref<gg::GameObject> ButtonCancel;  // holder of the SlimeSelection

    void Update() override;
    void ClickDisa();

private:
    SlimeSelection* selection();
};
