#pragma once
#include <functional>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Graphics.h"
#include "platform/util/Random.h"

// Small behaviours that scene objects share: long presses, resets, random shows, drawing order,
// scrolling fills and timed removal.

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

// Draws a slime in front of or behind others by its height.
class SortingLayerBuffer : public gg::BehaviourOf<SortingLayerBuffer> {
public:
    bool SortingLayerUpOrDownSlime = false;
    void Update() override;
};

// Keeps an object's drawing order with its parent's.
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

// Scrolls a raw image's texture window every physics step.
class MovingUVRec : public gg::BehaviourOf<MovingUVRec> {
public:
    void FixedUpdate() override;
};

// Destroys its object three seconds after it starts.
class DeleteAfterSeconds : public gg::BehaviourOf<DeleteAfterSeconds> {
public:
    void Start() override;
    void DeleteThisOne();
};

// Sets the frame rate target of 60 with vertical sync off.
class FrameSet : public gg::BehaviourOf<FrameSet> {
public:
    void Start() override;
};

// Pushes its body a little at start and sends it flying when tapped.
class Out : public gg::BehaviourOf<Out> {
public:
    void Start() override;
    void OnMouseDown() override;
};
