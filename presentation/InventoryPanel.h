#pragma once
// The inventory panel: its switch, its slide, the buttons that open and close it, and whether
// anything is selected.
#include "platform/core/Graphics.h"

// Holds whether the inventory panel is open and opens or closes it.
class ButtonSwitch : public gg::BehaviourOf<ButtonSwitch> {
public:
    gg::Ref<gg::GameObject> UITarget;  // activated on opening
    static inline bool Swit = false;   // the inventory panel is open
    void onClickButton();
    static bool Switcher() { return Swit; }
    static void ResetStatics() { Swit = false; }
};

// Slides the inventory panel between its open and closed markers.
class TransformUI : public gg::BehaviourOf<TransformUI> {
public:
    gg::Vec3 target{}, Original{}, temp{-288, 0, 0};
    gg::Ref<gg::GameObject> Dummy;          // open position
    gg::Ref<gg::GameObject> DummyOriginal;  // closed position
    void Start() override;
    void Update() override;

private:
    gg::Ref<gg::GameObject> Swit;  // "ButtonInventory"; not used otherwise
};

// Turns the inventory panel on and off from other controls.
class UserInterfaceController : public gg::BehaviourOf<UserInterfaceController> {
public:
    gg::Ref<gg::GameObject> InventoryUI;
    gg::Ref<gg::GameObject> SCUI;  // not used
    void TurnOnOfInVUI();
    void TurnOnInventoryUI();
    void TurnOffInventoryUI() { ButtonSwitch::Swit = false; }
};

// Closes the inventory panel from its button.
class ButtonInventory : public gg::BehaviourOf<ButtonInventory> {
public:
    gg::Ref<gg::GameObject> Inv;  // not used
    void OnClick() { ButtonSwitch::Swit = false; }
};

// Keeps whether any home-screen panel has a slime selected.
class UIController : public gg::BehaviourOf<UIController> {
public:
    static inline bool IsAnythingSelected = false;
    void Update() override;
    static void ResetStatics() { IsAnythingSelected = false; }
};
