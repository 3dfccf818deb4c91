/*
 * Turns a press, drag and release of the launch control into pushes on pooled shots. Holding fills
 * the gauge, dragging sets SubVec, and the release makes Fire send each charged slime on the
 * castle through Lunching or a timed volley, which all end in shoot. Gauge and SubVec are the
 * shared state between these steps, so OnPointerUp must call Fire before Reset empties the gauge.
 * The other behaviours turn an arrow with the aim, slide the aim panel, drift a body left, and
 * throw template copies using a gauge of their own.
 */
#include "battle/Launching.h"

#include <algorithm>
#include <cmath>

#include "battle/Projectiles.h"
#include "battle/StageCurrent.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/Motion.h"
#include "presentation/InventoryPanel.h"
#include "presentation/SoundController.h"
#include "records/Records.h"
#include "skills/SkillDatabase.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeSelection.h"
#include "slimes/SlimeState.h"

using namespace gg;

namespace {

constexpr float kRad2Deg = 57.29578f;

// The multi-shot volley size; a skill database without the multi-shot skill gives its level-0 value.
template <class DB>
int volleySize(const DB& db) {
    // The test has to depend on the template parameter: in an ordinary function a missing member
    // would be a compile error instead of choosing the other branch.
    if constexpr (requires { db.MultiShotS.NumberOfShot; }) return int(db.MultiShotS.NumberOfShot);
    else return 1;
}

void stopMotion(GameObject& o) {
    if (auto* body = o.GetComponent<Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

}  // namespace

// ---- gauge and drag

void LunchingAttack::FixedUpdate() {
    // From empty, 100 physics steps of 0.01 fill the gauge; it then stays at 1 until the release.
    if (!pointerDown) return;
    if (auto* img = bar ? bar->GetComponent<UIImage>() : nullptr) img->fillAmount = std::min(1.0f, img->fillAmount + kGaugeStep);
}

// Without a gauge image the power is 0, so a single shot gets no push and a volley shot only its
// scatter.
float LunchingAttack::Gauge() const {
    auto* img = bar ? bar->GetComponent<UIImage>() : nullptr;
    return img ? std::clamp(img->fillAmount, 0.0f, 1.0f) : 0.0f;
}

void LunchingAttack::Reset() {
    pointerDown = false;
    if (auto* img = bar ? bar->GetComponent<UIImage>() : nullptr) img->fillAmount = 0;
}

// Degrees counterclockwise from the positive x axis: SubVec (1, 1) gives 45. Before any drag
// SubVec is zero and the angle is 0.
float LunchingAttack::GetAngle() const { return std::atan2(SubVec.y, SubVec.x) * kRad2Deg; }

void LunchingAttack::OnBeginDrag(PointerEvent&) {
    GameObject* ctl = dragRectTransform ? dragRectTransform.get() : &gameObject();
    // While dragged, the control must not catch the pointer's raycasts itself; OnEndDrag switches
    // this back on.
    if (auto* g = ctl->GetComponent<Graphic>()) g->raycastTarget = false;
    Cposition = ctl->position().xy();
}

void LunchingAttack::move(Vec2 canvasDelta) {
    GameObject* ctl = dragRectTransform ? dragRectTransform.get() : &gameObject();
    ctl->SetLocalPosition(ctl->localPosition() + Vec3{canvasDelta, 0});
}

void LunchingAttack::OnDrag(PointerEvent& e) {
    GameObject* ctl = dragRectTransform ? dragRectTransform.get() : &gameObject();
    if (UICanvas && ctl->parent() != UICanvas.get()) ctl->SetParent(UICanvas.get());
    // The pointer moves in screen pixels, the control in canvas units: 30 pixels at a scale factor
    // of 1.5 are 20 units. A missing canvas or a factor of 0 counts as 1.
    float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    Vec2 d = e.delta / scale;
    move(d);
    // Start minus current position, so the aim is opposite to the pull: dragging by (-0.6, -0.8)
    // aims along (0.6, 0.8). Firing normalizes it, so the length of the drag does not change the
    // power.
    SubVec = Cposition - ctl->position().xy();
    if (SubVec.length() > kMaxDrag) move(-d);  // the control stays within reach; the aim keeps this move's value
}

void LunchingAttack::OnEndDrag(PointerEvent&) {
    GameObject* ctl = dragRectTransform ? dragRectTransform.get() : &gameObject();
    Nposition = ctl->position().xy();
    if (bar && bar->parent()) ctl->SetParent(bar->parent());
    // Back to the home's origin with its depth kept. SubVec is left alone, so a later press
    // without a drag fires along the same aim.
    ctl->SetLocalPosition({0, 0, ctl->localPosition().z});
    if (auto* g = ctl->GetComponent<Graphic>()) g->raycastTarget = true;
}

void LunchingAttack::OnPointerDown(PointerEvent& e) {
    pointerDown = true;
    if (OnPress) OnPress(e.pointerId);
}

void LunchingAttack::OnPointerUp(PointerEvent&) {
    Fire();
    Reset();
}

// ---- firing

GameObject* LunchingAttack::slimeAt(int i) const {
    auto* copy = SlimeCas ? SlimeCas->GetComponent<SlimeInventoryCopy>() : nullptr;
    return copy ? SlimeOnPlace(copy->SlimeList1, i) : nullptr;
}

int LunchingAttack::numberOfShot() const {
    auto* db = SkillDB ? SkillDB->GetComponent<SkillDatabase>() : nullptr;
    return db ? volleySize(*db) : 1;
}

void LunchingAttack::Fire() {
    for (int i = 0; i < CastlePlaceCount; ++i) {
        GameObject* slime = slimeAt(i);
        auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
        // Empty places and slimes still charging are skipped and keep their charge.
        if (!st || !st->slimeState || !st->slimeState->AttackReady) continue;
        Slime& S = *st->slimeState;
        // A physical slime looses a pair of arrows, the others a single shot. Sprafe adds a volley
        // on top, so with a volley size of 3 a physical slime fires 5 shots.
        if (S.AttackType == AttackTypes::Physical) StartSequence(LunchForMultyPhy(i));
        else Lunching(i);
        S.AtimeNow = 0;
        S.AttackReady = false;  // a second release within this frame finds it uncharged
        if (S.Sprafe) StartSequence(LunchForMulty(i));
    }
}

GameObject* LunchingAttack::PoolFor(const std::string& attackType, int element) const {
    if (!ShotDatabase) return nullptr;
    if (attackType == AttackTypes::Magical) {
        GameObject* magic = ShotDatabase->child(1);
        return magic ? magic->child(element) : nullptr;
    }
    // Any type other than magical draws from the arrows.
    return ShotDatabase->child(0);
}

GameObject* LunchingAttack::shoot(int i, Vec2 force) {
    GameObject* slime = slimeAt(i);
    auto* st = slime ? slime->GetComponent<SlimeState>() : nullptr;
    if (!st || !st->slimeState) return nullptr;
    const std::string& type = st->slimeState->AttackType;
    if (auto* sound = ShotSoundDB ? ShotSoundDB->GetComponent<SoundController>() : nullptr) {
        if (type == AttackTypes::Physical) sound->CallBowSound();
        else if (type == AttackTypes::Magical) sound->CallMagicSound();
    }
    GameObject* pool = PoolFor(type, st->TypeOfElement);
    // The first child is the next free shot. Detaching it below moves the following one up to
    // index 0, so repeated calls take different shots.
    GameObject* shot = pool ? pool->child(0) : nullptr;
    if (!shot) return nullptr;
    Instant = shot;
    shot->SetActive(true);
    Vec3 at = slime->position();
    shot->SetPosition(at);
    shot->SetParent(nullptr);
    // A pooled shot keeps the speed of its last flight unless told otherwise.
    stopMotion(*shot);
    float angle = GetAngle();
    // All pieces start stacked on the root and facing along the aim, whatever pose their last
    // flight left them in.
    for (int k = 0; k < shot->childCount(); ++k) {
        GameObject* piece = shot->child(k);
        if (k == 0)
            if (auto* body = piece->GetComponent<Rigidbody2D>()) body->SetFreezeRotation(false);
        piece->SetRotation(angle);
        piece->SetPosition(shot->position());
        stopMotion(*piece);
    }
    if (auto* ts = shot->GetComponent<ThrowingShot>()) ts->ShotOrigin = slime;
    if (auto* body = shot->GetComponent<Rigidbody2D>()) body->AddForce(force);
    return shot;
}

void LunchingAttack::Lunching(int i) { shoot(i, SubVec.normalized() * Gauge() * kFullPush); }

Sequence LunchingAttack::LunchForMultyPhy(int i) {
    // Taken once before the first wait, because by the second shot Reset has emptied the gauge.
    // Half a gauge aimed right gives (1500, 0); a scatter of (-200, 150) makes that (1300, 150).
    Vec2 push = SubVec.normalized() * (Gauge() * kFullPush);
    for (int n = 0; n < 2; ++n) {
        if (n > 0) co_await WaitSeconds{kVolleyGap};
        Vec2 scatter{float(R.Range(-kScatter, kScatter)), float(R.Range(-kScatter, kScatter))};
        // The slime is looked up again for each shot, so if its place is empty after the wait,
        // nothing is fired.
        shoot(i, push + scatter);
    }
}

Sequence LunchingAttack::LunchForMulty(int i) {
    Vec2 push = SubVec.normalized() * (Gauge() * kFullPush);
    // Clearing the flag here makes one Sprafe good for one volley; otherwise the next release
    // would start another.
    if (GameObject* slime = slimeAt(i))
        if (auto* st = slime->GetComponent<SlimeState>(); st && st->slimeState) st->slimeState->Sprafe = false;
    int count = numberOfShot();
    for (int n = 0; n < count; ++n) {
        if (n > 0) co_await WaitSeconds{kVolleyGap};
        Vec2 scatter{float(R.Range(-kScatter, kScatter)), float(R.Range(-kScatter, kScatter))};
        shoot(i, push + scatter);
    }
}

// ---- around the launcher

void ChangeAngle::Start() {
    // A launcher that is already assigned wins over the search by name.
    if (Lunch) return;
    if (GameObject* o = gameObject().scene()->Find("ButtonLunch")) Lunch = o->GetComponent<LunchingAttack>();
}

void ChangeAngle::Update() {
    if (Lunch) gameObject().SetRotation(Lunch->GetAngle());
}

void MoveAimUI::Start() { selection_ = gameObject().scene()->Find("SC"); }

void MoveAimUI::Update() {
    // Out of battle a selected slime's menu takes the bottom of the view, launch control's place,
    // and the placement and inventory panels reach down to it.
    auto* sel = selection_ ? selection_->GetComponent<SlimeSelection>() : nullptr;
    // During a battle this is false whatever is selected or open, so the menus cannot push the aim
    // panel away.
    const bool menu = !StageCurrent::IsItFighting && ((sel && sel->SelectedSlime) || SlimeCasUITrans::SwitchCasUI || ButtonSwitch::Swit);
    if (YieldToStart && !StageCurrent::IsItFighting) {
        // At once: sliding away it would still cover the start button for a while.
        if (OriginalPlaceDummyUI) gameObject().SetLocalPosition(OriginalPlaceDummyUI->localPosition());
        return;
    }
    // Only the battle view, camera position 2, without a menu brings the panel up; every other
    // case sends it home.
    GameObject* goal = CameraController::CameraPosition == 2 && !menu ? DummyUI.get() : OriginalPlaceDummyUI.get();
    if (goal) SmoothMove(gameObject(), goal->position().xy(), 0.05f);
}

void VeloChanger::Update() {
    auto* body = GetComponent<Rigidbody2D>();
    if (!body) return;
    body->AddForce({-0.5f, 0});
    // The cap also drops vertical speed: (-2.3, 1) becomes (-2, 0).
    if (body->velocity().x < -2) body->SetVelocity({-2, 0});
}

void LunchLongClick::Start() {
    if (GameObject* c = gameObject().scene()->Find("Camera1")) cam = c->GetComponent<Camera>();
    if (!cam && Camera::main) cam = Camera::main;
}

// Without a camera the screen point is used unchanged.
Vec2 LunchLongClick::world(Vec2 screen) const { return cam ? cam->ScreenToWorld(screen) : screen; }

// The fill image is the first child of the first child; null if either level is missing.
UIImage* LunchLongClick::gauge() const {
    GameObject* c = gameObject().child(0);
    GameObject* cc = c ? c->child(0) : nullptr;
    return cc ? cc->GetComponent<UIImage>() : nullptr;
}

void LunchLongClick::FixedUpdate() {
    if (!pointerDown_) return;
    if (auto* img = gauge()) img->fillAmount = std::min(1.0f, img->fillAmount + 0.01f);
}

void LunchLongClick::OnPointerDown(PointerEvent& e) {
    // A second pointer pressing during a hold must not move the start of the aim.
    if (pointerDown_) return;
    pressScreen_ = e.position;
    if (auto* line = GetComponent<LineRenderer>()) {
        line->useWorldSpace = true;
        line->SetPositionCount(2);
        // Only the line's start is known yet; OnPointerUp sets the other end.
        line->SetPosition(0, Vec3{world(e.position), 10});
    }
    pointerDown_ = true;
}

void LunchLongClick::OnPointerUp(PointerEvent& e) {
    if (!pointerDown_) return;
    if (auto* line = GetComponent<LineRenderer>()) line->SetPosition(1, Vec3{world(e.position), 9});
    pointerDown_ = false;
    auto* img = gauge();
    // Read before the gauge is emptied at the end, which happens even when there is no Thrower.
    float fill = img ? img->fillAmount : 0.0f;
    if (Thrower) {
        Vec3 at = gameObject().position();
        GameObject* copy = gameObject().scene()->Instantiate(*Thrower, at, 0, nullptr);
        copy->SetPosition(at);
        Instant = copy;
        Vec2 drag = e.position - pressScreen_;
        // Only the drag's direction counts, the speed comes from the gauge: a drag of (-30, -40)
        // pixels at half fill gives a velocity of (6, 8).
        if (auto* body = copy->GetComponent<Rigidbody2D>()) body->SetVelocity(-drag.normalized() * 20 * fill);
    }
    if (img) img->fillAmount = 0;
}
