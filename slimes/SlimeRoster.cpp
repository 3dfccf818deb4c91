/*
 * Turns a tap on a field slime into the shared selection that the menu, the delete panel and the
 * panel controller poll each frame. SlimeClick writes the slime into the SlimeSelection on "SC"
 * and locks further taps. Panels are linked through static switches: the controller clears stale
 * ones first and activates objects afterwards, so the order inside its Update matters. The
 * remaining behaviours animate and move idle slimes and scale world gauges.
 */
#include "slimes/SlimeRoster.h"

#include <algorithm>
#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "battle/RaidConfirm.h"
#include "economy/PurchaseController.h"
#include "items/Crafting.h"
#include "items/DetailSwitches.h"
#include "items/SelectedItem.h"
#include "platform/core/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Events.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/Motion.h"
#include "presentation/SendingMessage.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "skills/SkillUpgrade.h"
#include "slimes/PanelSwitches.h"
#include "slimes/Reinforcement.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"

using namespace gg;

namespace {

SlimeSelection* SelectionOf(const Ref<GameObject>& holder) { return holder ? holder->GetComponent<SlimeSelection>() : nullptr; }

bool Near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 0.3f && std::abs(a.y - b.y) < 0.3f; }

void Show(const Ref<GameObject>& o) {
    if (o) o->SetActive(true);
}

}  // namespace

// ---- selecting in the field

void SlimeClick::Start() {
    Scene* s = gameObject().scene();
    if (!s) return;
    if (!SoundDB) SoundDB = s->Find("SoundSources");
    if (!ButtonCancel) ButtonCancel = s->Find("SC");
}

void SlimeClick::Update() {
    auto* sel = SelectionOf(ButtonCancel);
    const bool selected = sel && sel->SelectedSlime == &gameObject();
    if (GameObject* ring = gameObject().child(0)) ring->SetActive(selected);
    // In the close-up a neighbour wandering past would cover the slime the player picked: the
    // picked one stands in front (its weapon follows). Placed slimes keep the castle's order.
    auto* st = GetComponent<SlimeState>();
    auto* sr = GetComponent<SpriteRenderer>();
    if (sr && st && st->slimeState && st->slimeState->SlimePlaceIndex < 0) sr->sortingOrder = selected ? 2 : 1;
}

void SlimeClick::OnMouseDown() {
    // During a battle the camera drops every selection at once; a tap then would leave slimes
    // untappable for good, since only the cancel button gives taps back.
    if (!ButtonStartBattle::Clickable) return;
    auto* sel = SelectionOf(ButtonCancel);
    if (!sel || sel->SelectedSlime || !SlimeSelection::NowClickable) return;
    if (auto* snd = SoundDB ? SoundDB->GetComponent<SoundController>() : nullptr) snd->CallCancelSound();
    sel->SelectedSlime = &gameObject();
    if (GameObject* cam = gameObject().scene()->Find("Camera1")) OriginalCamPlace = cam->position();
    // The lock outlasts the selection: clearing SelectedSlime alone would leave slimes untappable,
    // which is why DeleteTheSlimeConfirm sets NowClickable again as well.
    SlimeSelection::NowClickable = false;
}

// ---- slime count and deleting

int LiveSlimeCount(const GameObject& slimeParent) {
    // A slime marked destroyed can still be in the child list, so childCount() alone could be too
    // high; each live child adds 1.
    int n = 0;
    for (int i = 0; i < slimeParent.childCount(); ++i) n += !slimeParent.child(i)->destroyed();
    return n;
}

void SlimeNumberCounter::Update() {
    const int c = LiveSlimeCount(gameObject());
    // At the default maximum of 30 the flag sets at 30 slimes and clears at 29.
    if (c >= MaximumSlime) IsMaximumSlimeNow = true;
    else if (c < 30) IsMaximumSlimeNow = false;
}

void SlimeDeleteButton::SlimeDeleteButtonClick() { Show(ConfirmationDelete); }

void SlimeDeleteConfirm::Update() {
    auto* sel = SelectionOf(SS);
    // The panel acts on whatever is selected at the moment of confirming, so it closes as soon as
    // there is no selection left to delete.
    if (!sel || !sel->SelectedSlime) gameObject().SetActive(false);
}

void SlimeDeleteConfirm::DeleteTheSlimeConfirm() {
    auto* sel = SelectionOf(SS);
    if (!SlimeParen || !sel) return;
    // The count is taken before the deletion: with 3 live slimes one may go and 2 remain, with 2
    // the request is refused and the panel stays open.
    if (LiveSlimeCount(*SlimeParen) < 3) {
        if (auto* msg = SendMSG ? SendMSG->GetComponent<SendingMessage>() : nullptr) msg->ActTheText("The number of slimes cannot be less than 2.");
        return;
    }
    if (GameObject* slime = sel->SelectedSlime.get()) gameObject().scene()->Destroy(slime);
    sel->SelectedSlime = nullptr;
    SlimeSelection::NowClickable = true;
    gameObject().SetActive(false);
}

// ---- home-screen panels

void SlimeInterfacesController::Start() {
    if (!SlimeS)
        if (Scene* s = gameObject().scene()) SlimeS = s->Find("SC");
}

void SlimeInterfacesController::Update() {
    // A details panel closes once its item is gone (sold, for instance).
    if (auto* sel = SelectedIT ? SelectedIT->GetComponent<SelectedItem>() : nullptr) {
        // Both tests are needed: a failed reinforcement empties the item in place, so the pointer
        // can still be set while the identifier is already 0.
        if (!sel->selectedCore || sel->selectedCore->coreID == 0) {
            CoreUI::SwitchCoreUI = false;
            ReinforceCoreUI::SwitchReinCoreUI = false;
        }
        if (!sel->selectedEQ || sel->selectedEQ->EquipmentID == 0) {
            EquipmentUI::SwitchEQUI = false;
            ReinforceUI::SwitchReinUI = false;
        }
        if (!sel->selectedMT || sel->selectedMT->materialID == 0) MaterialUI::SwitchMaterialUI = false;
    }
    // This must come before the Show calls below; they then find the switches off and do not
    // reactivate a panel in the same frame.
    if (!ButtonStartBattle::Clickable) {
        CoreUI::SwitchCoreUI = false;
        MaterialUI::SwitchMaterialUI = false;
        EquipmentUI::SwitchEQUI = false;
        MoveStatusUI::SwitchStatusUI = false;
        MoveWorkUI::SwitchWorkUI = false;
        SlimeCasUITrans::SwitchCasUI = false;
        SkillUI::SkillUISwit = false;
        SKillUpgradeUI::SkillUpgradeSwit = false;
        ShopTransferUI::ShopSwit = false;
        ReinforceUI::SwitchReinUI = false;
        ReinforceCoreUI::SwitchReinCoreUI = false;
        CraftingTransformUI::CraftingSwit = false;
        RaidUISC::RaidUISwit = false;
    }
    if (auto* sel = SelectionOf(SlimeS); sel && sel->SelectedSlime) {
        Show(SlimeWork);
        Show(SlimeStatus);
        Show(SlimeEquip);
        Show(SlimePlace);
    }
    if (CoreUI::SwitchCoreUI) Show(CoreUIOB);
    if (MaterialUI::SwitchMaterialUI) Show(MaterialUIOB);
    if (EquipmentUI::SwitchEQUI) Show(EquipmentUIOB);
    if (MoveStatusUI::SwitchStatusUI) Show(SlimeStatusUIOB);
    if (MoveWorkUI::SwitchWorkUI) Show(WorkUIOB);
    if (ReinforceCoreUI::SwitchReinCoreUI) Show(reinUICore);
    if (ReinforceUI::SwitchReinUI) Show(reinEq);
    if (SkillUI::SkillUISwit) Show(SkillUIS);
    if (SKillUpgradeUI::SkillUpgradeSwit) Show(SkillUIUpgrade);
    if (ShopTransferUI::ShopSwit) Show(ShopUI);
    if (SlimeCasUITrans::SwitchCasUI) {
        Show(SlimePlaceUIOB);
        Show(SlimeCasStatusUI);
    }
    if (CraftingTransformUI::CraftingSwit) Show(CraftTranUI);
    // RaidConfirm has no switch of its own here, so it is closed whenever the raid switch is off.
    if (RaidUISC::RaidUISwit) Show(RaidTranUI);
    else if (RaidConfirm && RaidConfirm->activeSelf()) RaidConfirm->SetActive(false);
}

void MoveSelectedSlimeUI::Update() {
    auto* sel = SelectionOf(SelectionSlime);
    const bool selected = sel && sel->SelectedSlime;
    const Ref<GameObject>& goal = selected && !UIController::IsAnythingSelected ? TargetDummy : OriginalDummy;
    if (!goal) return;
    SmoothMove(gameObject(), goal->position().xy());
    // While a slime is still selected, the menu stays active even at its hidden position, so this
    // Update can slide it back once IsAnythingSelected clears.
    if (!selected && OriginalDummy && Near(gameObject().position(), OriginalDummy->position())) gameObject().SetActive(false);
}

void MoveSelectedSlimeUI::OpenInventoryUI() {
    Show(InventoryUI);
    ButtonSwitch::Swit = true;
}

// ---- looks and idling

void SlimeLook::Update() {
    auto* st = GetComponent<SlimeState>();
    auto* sr = GetComponent<SpriteRenderer>();
    if (!sprites || !st || !st->slimeState || !sr) return;
    using Pose = SlimeSpriteSource::Pose;
    Slime& rec = *st->slimeState;
    // The portrait in the record stays on the idle pose; only the renderer gets the bouncing or
    // working one.
    rec.SlimeSprite = sprites->Get(st->TypeOfElement, rec.SlimeRank, Pose::Idle);

    GameObject* body = gameObject().child(SlimeChildren::Body);
    auto* anim = body ? body->GetComponent<Animator>() : nullptr;
    Pose pose = Pose::Idle;
    if (anim && anim->GetBool("FarmingState")) {
        pose = Pose::Work;
    } else {
        // t is the position within one bounce, from 0 up to 1, and phase keeps slimes out of step.
        // With period 0.9, 0.6 s into the bounce gives t = 0.67 and Squash, 0.7 s gives 0.78 and
        // Stretch.
        const float t = std::fmod(float(Time::time) + phase, period) / period;
        pose = t < 0.55f ? Pose::Idle : t < 0.72f ? Pose::Squash : t < 0.88f ? Pose::Stretch : Pose::Idle;
    }
    sr->sprite = sprites->Get(st->TypeOfElement, rec.SlimeRank, pose);
}

// The hint is tested first, so it holds the slime even without a main camera. Otherwise one
// pressed pointer closer than kHeldNear, measured in world units, is enough.
bool SlimeWander::keptStill() const {
    if (AskedFor.get() == &gameObject()) return true;
    Scene* s = gameObject().scene();
    if (!s || !Camera::main) return false;
    const Vec2 at = gameObject().position().xy();
    for (Vec2 screen : s->events().PressedPositions())
        if ((Camera::main->ScreenToWorld(screen) - at).length() < kHeldNear) return true;
    return false;
}

void SlimeWander::FixedUpdate() {
    auto* st = GetComponent<SlimeState>();
    auto* rb = GetComponent<Rigidbody2D>();
    // Only slimes on no castle place and without work wander; for the others the velocity is left
    // alone.
    if (!st || !st->slimeState || !rb || st->slimeState->SlimePlaceIndex != -1) return;
    if (auto* work = GetComponent<SlimeWork>(); work && work->WorkIndex != 0) return;
    const float dt = Time::fixedDeltaTime;
    const float x = gameObject().position().x;
    Vec2 v = rb->velocity();
    if (walking > 0) {
        walking -= dt;
        // Turning only when heading outwards matters: a slime still beyond the bound but already
        // on its way back would otherwise flip on every step.
        if ((x < minX && dir < 0) || (x > maxX && dir > 0)) dir = -dir;
        // The walk timer runs on while the slime is kept still. The step that ends the walk writes
        // 0, so no sideways speed is left over; v.y is passed through unchanged.
        v.x = walking > 0 && !keptStill() ? dir * hopSpeed : 0;
        rb->SetVelocity(v);
    } else if ((wait -= dt) <= 0) {
        // wait counts down only between walks, so the pause drawn here starts after the walk. Near
        // an edge the direction is forced inwards: with minX -7, a slime at -6.7 goes right.
        if (x < minX + 0.5f) dir = 1;
        else if (x > maxX - 0.5f) dir = -1;
        else dir = r.Range(0, 2) == 0 ? -1.0f : 1.0f;
        walking = r.RangeFloat(0.4f, 1.3f);
        wait = r.RangeFloat(1.5f, 4.5f);
    }
    if (auto* sr = GetComponent<SpriteRenderer>()) {
        // Speeds within 0.01 of zero leave the flip alone, so a resting slime keeps facing the way
        // it last moved.
        if (v.x > 0.01f) sr->flipX = true;
        else if (v.x < -0.01f) sr->flipX = false;
    }
    gameObject().SetLocalRotation(0);
}

void WorldGaugeFill::Update() {
    auto* img = GetComponent<UIImage>();
    if (!img) return;
    const float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
    gameObject().SetLocalScale({f * fullScale.x, fullScale.y, 1});
    const Vec3 p = gameObject().localPosition();
    // Scaling works about the centre, so the fill is shifted left by half the missing width. With
    // width 2 and f 0.25 the shift is -0.75: the fill spans -1 to -0.5 and its left edge stays at
    // -1.
    gameObject().SetLocalPosition({-width * (1 - f) / 2, p.y, p.z});
}
