/*
 * Independent behaviours that share no state between their classes. Delays run either on a counter
 * advanced in Update, as for the long press, or through Invoke. Components are looked up on use
 * and checked for null, so an object lacking one simply skips that effect.
 */
#include "presentation/SmallBehaviours.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/physics/Physics.h"
#include "presentation/Motion.h"
#include "slimes/PanelSwitches.h"

using namespace gg;

void ButtonLongClick::OnPointerUp(PointerEvent&) {
    pointerDown = false;
    pointerDownTimer = 0;
    // SwitchOff means the long click already fired in this press, so a 0.3 s hold at the default
    // threshold gives a short click and a 0.6 s hold does not. With no long handlers it stays
    // false, and any release counts as short.
    if (!SwitchOff)
        for (auto& fn : std::vector(onShortClick)) fn();
    SwitchOff = false;
    if (Desc && Desc->activeSelf()) Desc->SetActive(false);
}

void ButtonLongClick::Update() {
    if (!pointerDown) return;
    pointerDownTimer += Time::deltaTime;
    if (pointerDownTimer >= requireHoldTime && !onLongClick.empty() && !SwitchOff) {
        SwitchOff = true;
        // Runs over a copy, so a handler can change the list without invalidating the loop.
        for (auto& fn : std::vector(onLongClick)) fn();
    }
}

void ThisReset::Update() {
    if (gameObject().position().y >= -30) return;
    gameObject().SetPosition(Original);
    // Clears the speed gained in the fall, which would otherwise carry on from the restored
    // position.
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
}

void RandomInvoke::Update() {
    if (SetValue) return;
    RandValue = float(r.Range(0, 5));
    Invoke("ActiveTrue", RandValue, [this] { ActiveTrue(); });
}

void RandomInvoke::ActiveTrue() {
    if (GameObject* first = gameObject().child(0)) first->SetActive(true);
    SetValue = true;
}

namespace {
// Goes two levels up, and yields null if either ancestor or the renderer is absent.
SpriteRenderer* grandparentRenderer(GameObject& o) {
    GameObject* p = o.parent();
    GameObject* g = p ? p->parent() : nullptr;
    return g ? g->GetComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

void SortingLayerBuffer::Update() {
    auto* mine = GetComponent<SpriteRenderer>();
    auto* theirs = grandparentRenderer(gameObject());
    if (mine && theirs) mine->sortingOrder = theirs->sortingOrder + (SortingLayerUpOrDownSlime ? 1 : 0);
}

void SortingLayerFollow::Update() {
    auto* mine = GetComponent<SpriteRenderer>();
    auto* theirs = grandparentRenderer(gameObject());
    if (mine && theirs) mine->sortingOrder = theirs->sortingOrder + 1;
}

void Move::Start() {
    Original = RealO = gameObject().position();
    if (bar && bar->parent()) RawIm = bar->parent()->GetComponent<RawImage>();
}

void Move::Update() {
    auto* img = bar ? bar->GetComponent<UIImage>() : nullptr;
    if (!img) return;
    Vec3 p = gameObject().position();
    // The offset is measured from the starting x, so it does not accumulate: a full bar gives 0, a
    // fill of 0.25 gives 3.75 to the right.
    gameObject().SetPosition(Vec3{RealO.x + (1 - img->fillAmount) * 5, p.y, p.z});
    if (RawIm) RawIm->uvRect.x -= Time::deltaTime;
}

void MovingUVRec::FixedUpdate() {
    if (auto* raw = GetComponent<RawImage>()) raw->uvRect.x -= 0.1f * Time::fixedDeltaTime;
}

void DeleteAfterSeconds::Start() { Invoke("DeleteThisOne", 3.0, [this] { DeleteThisOne(); }); }
void DeleteAfterSeconds::DeleteThisOne() { gameObject().scene()->Destroy(&gameObject()); }

void FrameSet::Start() {
    Application::vSyncCount = 0;
    Application::targetFrameRate = 60;
}

void Out::Start() {
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->AddForce({0, 10});
}
void Out::OnMouseDown() {
    // Ten times more upward than sideways force, so a tap throws the body mostly up.
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->AddForce({40, 400});
}
