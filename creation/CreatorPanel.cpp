/*
 * Runs the creator panel on shared static flags: the buttons change them, and the panel's
 * per-frame update turns them into sliding, deactivation and closed detail windows. SwitSC says
 * the panel should be open, while clickable decides whether it may slide in. A running creation
 * also drains the bar here, and the Back control follows the selection held on the "SC" object.
 */
#include "creation/CreatorPanel.h"

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "creation/ButtonSwitSC.h"
#include "creation/ScripCreate.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "presentation/Motion.h"

using namespace gg;

void ButtonCloseSC::ClickSwitSCFalse() {
    ButtonSwitch::Swit = false;
    ButtonSwitSC::SwitSC = false;
}

void TransFormUISC::Update() {
    // The panel belongs to the creator's room: it closes when the camera leaves for another view
    // or a battle begins.
    if (!ButtonStartBattle::Clickable || CameraController::CameraPosition != View) ButtonSwitSC::SwitSC = false;
    // The item details open where the creator's panel stands: not while it is open.
    if (ButtonSwitSC::SwitSC) {
        CoreUI::SwitchCoreUI = false;
        MaterialUI::SwitchMaterialUI = false;
        EquipmentUI::SwitchEQUI = false;
    }
    if (Dummy) target = Dummy->position();
    if (DummyOriginal) Original = DummyOriginal->position();
    // With SwitSC set but clickable false, neither this branch nor the next runs, so the panel
    // stays where it stands.
    if (clickable && ButtonSwitSC::SwitSC) {
        gameObject().SetActive(true);
        SmoothMove(gameObject(), target.xy());
    }
    if (!ButtonSwitSC::SwitSC) {
        if (std::abs(gameObject().position().x - Original.x) < 0.1f) gameObject().SetActive(false);
        SmoothMove(gameObject(), Original.xy());
    }
}

void BarAuto::Update() {
    GameObject* deco = gameObject().child(0);
    if (ScripCreate::IsCreation) {
        // A full bar loses 0.1 a second, so it takes about 9.9 seconds to fall below the 0.01 at
        // which ScripCreate::Update ends the creation.
        if (auto* img = GetComponent<UIImage>()) img->fillAmount -= 0.1f * Time::deltaTime;
        if (deco && !deco->activeSelf()) deco->SetActive(true);
    } else if (deco && deco->activeSelf()) {
        deco->SetActive(false);
    }
}

SlimeSelection* ScriptDissa::selection() {
    // The holder is looked up by name and then kept; null comes back while it is not found or has
    // no SlimeSelection.
    if (!ButtonCancel)
        if (Scene* s = gameObject().scene()) ButtonCancel = s->Find("SC");
    return ButtonCancel ? ButtonCancel->GetComponent<SlimeSelection>() : nullptr;
}

void ScriptDissa::Update() {
    SlimeSelection* sel = selection();
    if (!Dis || !sel) return;
    const bool selected = bool(sel->SelectedSlime);
    if (selected && !Dis->activeSelf()) Dis->SetActive(true);
    else if (!selected && Dis->activeSelf()) Dis->SetActive(false);
}

void ScriptDissa::ClickDisa() {
    if (SlimeSelection* sel = selection(); sel && sel->SelectedSlime) sel->SelectedSlime = nullptr;
}

void ButtonSwitSC::OnMouseDown() {
    // A creation holds the creator shut: a tap then opens nothing, not even the inventory.
    if (SwitSC || ScripCreate::IsCreation || !ButtonStartBattle::Clickable) return;
    // TransFormUISC::Update deactivates the panel once it is back at its closed position, so the
    // tap has to activate it again.
    if (target) target->SetActive(true);
    if (target2) target2->SetActive(true);
    ButtonSwitch::Swit = true;
    SwitSC = true;
}
