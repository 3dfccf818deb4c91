/*
 * Drives the slime panels from static switches. Each frame a panel first drops its own switch when
 * the selection no longer allows it, then slides towards its shown or hidden dummy. A hidden panel
 * is inactive, so setting its switch is not enough by itself: SlimeInterfacesController sees the
 * switch and activates the object.
 */
#include "slimes/PanelSwitches.h"

#include "items/DetailSwitches.h"
#include "presentation/CameraControl.h"
#include "presentation/Motion.h"
#include "presentation/InventoryPanel.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

void MoveStatusUI::SetSwitValueToTrueWithInv() {
    SwitchStatusUI = true;
    ButtonSwitch::Swit = true;
}

void MoveStatusUI::SetSwitValueTofalseWithInv() {
    SwitchStatusUI = false;
    ButtonSwitch::Swit = false;
    EquipmentUI::SwitchEQUI = false;
    CoreUI::SwitchCoreUI = false;
    MaterialUI::SwitchMaterialUI = false;
}

void SlimeCasUITrans::Update() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    const bool anySelected = sel && sel->SelectedSlime;
    // A missing SS counts as nothing selected, so the switch clears then too unless CameraPosition
    // is 2.
    if (!anySelected && CameraController::CameraPosition != 2) SwitchCasUI = false;
    if (!OriginalDummy || !TargetDummy) return;
    SlidePanel(gameObject(), SwitchCasUI, OriginalDummy->position(), TargetDummy->position());
}

void MoveWorkUI::Update() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    if (!sel || !sel->SelectedSlime) SwitchWorkUI = false;
    if (!OriginalDummy || !TargetDummy) return;
    const Vec3 hidden = OriginalDummy->position();
    if (SwitchWorkUI) {
        SmoothMove(gameObject(), TargetDummy->position().xy());
        return;
    }
    SmoothMove(gameObject(), hidden.xy());
    const Vec3 p = gameObject().position();
    // Arrival is judged per axis: an offset of (0.2, 0.2) hides the panel, (0.4, 0) lets it keep
    // sliding.
    if (std::abs(p.x - hidden.x) < 0.3f && std::abs(p.y - hidden.y) < 0.3f) gameObject().SetActive(false);
}

void MoveStatusUI::Update() {
    auto* sel = SS ? SS->GetComponent<SlimeSelection>() : nullptr;
    if (!sel || !sel->SelectedSlime) SwitchStatusUI = false;
    if (!OriginalDummy || !TargetDummy) return;
    SlidePanel(gameObject(), SwitchStatusUI, OriginalDummy->position(), TargetDummy->position());
}
