/*
 * Opening and closing share one flag, ButtonSwitch::Swit, which the controls write and TransformUI
 * reads every frame to choose its goal. Opening also activates the referenced object, while
 * closing leaves deactivation to the slide.
 */
#include "presentation/InventoryPanel.h"

#include <cmath>

#include "presentation/Motion.h"
#include "slimes/PanelSwitches.h"

using namespace gg;

void ButtonSwitch::onClickButton() {
    if (Swit) {
        Swit = false;
        return;
    }
    if (UITarget) UITarget->SetActive(true);
    Swit = true;
}

void TransformUI::Start() { Swit = gameObject().scene()->Find("ButtonInventory"); }

void TransformUI::Update() {
    if (Dummy) target = Dummy->position();
    if (DummyOriginal) Original = DummyOriginal->position();
    if (ButtonSwitch::Swit) {
        SmoothMove(gameObject(), target.xy());
        return;
    }
    // Only x is compared, before this frame's step: 0.05 from the closed marker deactivates the
    // object, 0.5 keeps it sliding.
    if (std::abs(gameObject().position().x - Original.x) < 0.1f) gameObject().SetActive(false);
    SmoothMove(gameObject(), Original.xy());
}

void UserInterfaceController::TurnOnOfInVUI() {
    if (ButtonSwitch::Swit) TurnOffInventoryUI();
    else TurnOnInventoryUI();
}

void UserInterfaceController::TurnOnInventoryUI() {
    if (InventoryUI) InventoryUI->SetActive(true);
    ButtonSwitch::Swit = true;
}

void UIController::Update() {
    IsAnythingSelected = MoveWorkUI::SwitchWorkUI || SlimeCasUITrans::SwitchCasUI || MoveStatusUI::SwitchStatusUI;
}
