#pragma once
#include <functional>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/util/Random.h"

// ---- the inventory panel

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

class UserInterfaceController : public gg::BehaviourOf<UserInterfaceController> {
public:
    gg::Ref<gg::GameObject> InventoryUI;
    gg::Ref<gg::GameObject> SCUI;  // not used
    void TurnOnOfInVUI();
    void TurnOnInventoryUI();
    void TurnOffInventoryUI() { ButtonSwitch::Swit = false; }
};

class ButtonInventory : public gg::BehaviourOf<ButtonInventory> {
public:
    gg::Ref<gg::GameObject> Inv;  // not used
    void OnClick() { ButtonSwitch::Swit = false; }
};

// Tells a long press from a short tap: a press fires either the long click (once, while held)
// or the short click (on release), never both.
class ButtonLongClick : public gg::BehaviourOf<ButtonLongClick>, public gg::IPointerDownHandler, public gg::IPointerUpHandler {
public:
    float requireHoldTime = 0.5f;
    std::vector<std::function<void()>> onLongClick, onShortClick;
    gg::Ref<gg::GameObject> Desc;  // hidden when the press ends

    void OnPointerDown(gg::PointerEvent&) override { pointerDown = true; }
    void OnPointerUp(gg::PointerEvent&) override;
    void Reset() {
        pointerDown = false;
        pointerDownTimer = 0;
    }
    void Update() override;
    bool held() const { return pointerDown; }

private:
    bool pointerDown = false;
    float pointerDownTimer = 0;
    bool SwitchOff = false;
};

// Puts an object that fell out of the world back where it started.
class ThisReset : public gg::BehaviourOf<ThisReset> {
public:
    gg::Vec3 Original{};
    void Start() override { Original = gameObject().position(); }
    void Update() override;
};

// Shows its first child after a random 0 to 4 seconds.
class RandomInvoke : public gg::BehaviourOf<RandomInvoke> {
public:
    bool SetValue = false;
    void Awake() override { r = gg::Random(); }
    void Update() override;
    void ActiveTrue();

private:
    gg::Random r;
    float RandValue = 0;
};

class SortingLayerBuffer : public gg::BehaviourOf<SortingLayerBuffer> {
public:
    bool SortingLayerUpOrDownSlime = false;
    void Update() override;
};

class SortingLayerFollow : public gg::BehaviourOf<SortingLayerFollow> {
public:
    void Update() override;
};

// Moves with a bar's fill and scrolls the raw image behind it.
class Move : public gg::BehaviourOf<Move> {
public:
    gg::Ref<gg::GameObject> bar;
    gg::Vec3 RealO{};
    void Start() override;
    void Update() override;

private:
    gg::Vec3 Original{};
    gg::RawImage* RawIm = nullptr;
};

class MovingUVRec : public gg::BehaviourOf<MovingUVRec> {
public:
    void FixedUpdate() override;
};

class UIController : public gg::BehaviourOf<UIController> {
public:
    static inline bool IsAnythingSelected = false;
    void Update() override;
    static void ResetStatics() { IsAnythingSelected = false; }
};

class DeleteAfterSeconds : public gg::BehaviourOf<DeleteAfterSeconds> {
public:
    void Start() override;
    void DeleteThisOne();
};

class FrameSet : public gg::BehaviourOf<FrameSet> {
public:
    void Start() override;
};

class Out : public gg::BehaviourOf<Out> {
public:
    void Start() override;
    void OnMouseDown() override;
};

// ---- animation state hooks that clean up effect objects

class DeleteEnterThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
class DeleteThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
class Destroy : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo& info) override;
};
class RemoveAfterEffect : public gg::StateHook {
public:
    void OnStateExit(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
class SetFalseEnterThis : public gg::StateHook {
public:
    void OnStateEnter(gg::Animator& a, const gg::AnimatorStateInfo&) override;
};
