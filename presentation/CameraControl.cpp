/*
 * Steers the camera object and fits its picture to the screen. Each Update either sits on the
 * selected slime and returns early, or glides towards the view held in the static CameraPosition,
 * which the tap markers write. While ButtonStartBattle::Clickable is false the selection is
 * dropped and view 2 forced first, so the glide is what runs. ClickCancel only clears the
 * selection and the panel switches; the next Update does the moving.
 */
#include "presentation/CameraControl.h"

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "creation/ButtonSwitSC.h"
#include "items/DetailSwitches.h"
#include "platform/core/Application.h"
#include "presentation/Motion.h"
#include "presentation/InventoryPanel.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

bool CameraController::ViewX(int view, float& x) {
    // View numbers do not run from left to right: by x the order is 4, 3, 1, 0, 2, each 18 apart.
    static constexpr float xs[] = {0, -18, 18, -36, -54};
    if (view < 0 || view > 4) return false;
    x = xs[view];
    return true;
}

void CameraController::Update() {
    SlimeSelection* sel = SelectedS ? SelectedS->GetComponent<SlimeSelection>() : nullptr;
    gg::Camera* cam = Cam ? Cam->GetComponent<gg::Camera>() : nullptr;
    // Past this check Cam is known to be set, so it is used below without another test.
    if (!cam) return;
    if (!ButtonStartBattle::Clickable) {
        // A battle drops the selection; the field's slimes take taps again once it is over
        // (the taps themselves wait for the battle's end).
        if (sel && sel->SelectedSlime) {
            sel->SelectedSlime = nullptr;
            SlimeSelection::NowClickable = true;
        }
        CameraPosition = 2;
    }
    if (sel && sel->SelectedSlime) {
        Vec3 s = sel->SelectedSlime->position();
        target = {s.x, s.y, -10};
        // The size doubles as the zoom state: 5 is normal, 1 is zoomed in. Any other size is left
        // alone, here and on the way back.
        if (cam->orthographicSize == 5) cam->orthographicSize = 1;
        Cam->SetPosition(target);
        if (CancelButton) CancelButton->SetActive(true);
        return;
    }
    float x;
    if (!ViewX(CameraPosition, x)) return;
    if (cam->orthographicSize == 1) cam->orthographicSize = 5;
    // Measured before this frame's step. At exactly 0.5 UIS keeps its present state.
    float off = std::abs(Cam->position().x - x);
    if (UIS) {
        if (off > 0.5f) UIS->SetActive(false);
        else if (off < 0.5f) UIS->SetActive(true);
    }
    if (CancelButton) CancelButton->SetActive(false);
    Vec3 p = Cam->position();
    Vec2 next = SmoothStepTowards(p.xy(), {x, 0});
    Cam->SetPosition(Vec3{next.x, next.y, -10});
}

void BackToCamera::ClickCancel() {
    if (auto* sel = ForComponentSlimeSelection ? ForComponentSlimeSelection->GetComponent<SlimeSelection>() : nullptr)
        sel->SelectedSlime = nullptr;
    // The selection and the switches change at once; only the slimes' clickable flag waits for the
    // delayed call.
    Invoke("SetClickable", 0.5, [this] { SetClickable(); });
    EquipmentUI::SwitchEQUI = false;
    MaterialUI::SwitchMaterialUI = false;
    ButtonSwitSC::SwitSC = false;
    CoreUI::SwitchCoreUI = false;
    MoveStatusUI::SwitchStatusUI = false;
    MoveWorkUI::SwitchWorkUI = false;
    ButtonSwitch::Swit = false;
}

void BackToCamera::SetClickable() { SlimeSelection::NowClickable = true; }

// r is the screen's shape relative to 16:9. 1024x768 gives 0.75, so {0, 0.125, 1, 0.75} with bars
// above and below; 2400x1080 gives 1.25, so {0.1, 0, 0.8, 1} with bars at the sides. A height of 0
// counts as 16:9.
Rect Resolution::ViewportFor(float w, float h) {
    float r = (h > 0 ? w / h : 1.7777778f) / 1.7777778f;
    if (r < 1) return {0, (1 - r) * 0.5f, 1, r};
    return {(1 - 1 / r) * 0.5f, 0, 1 / r, 1};
}

void Resolution::Awake() {
    if (auto* cam = GetComponent<gg::Camera>()) cam->rect = ViewportFor(float(Screen::width), float(Screen::height));
}
