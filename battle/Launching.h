#pragma once
// The launch control "ButtonLunch": press to charge the power gauge, drag to aim like a
// slingshot (the shots fly away from the pointer), release to fire every charged slime on the
// castle from the shot pools. Also the aim indicator, the aim panel and two small extras.
//
// Shot pools under ShotDatabase: child 0 arrows; child 1 -> child e magic shots of element e
// (0 plain, 1 fire, 2 ice, 3 light, 4 dark).
#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/util/Random.h"

// The launch control: press to charge the power gauge, drag to aim, release to fire every charged
// slime.
class LunchingAttack : public gg::BehaviourOf<LunchingAttack>,
                       public gg::IPointerDownHandler,
                       public gg::IPointerUpHandler,
                       public gg::IPointerEnterHandler,
                       public gg::IBeginDragHandler,
                       public gg::IDragHandler,
                       public gg::IEndDragHandler {
public:
    static constexpr float kGaugeStep = 0.01f;   // per physics step while held
    static constexpr float kFullPush = 3000;     // force of a full gauge
    static constexpr float kMaxDrag = 1;         // world units from where the drag began
    static constexpr double kVolleyGap = 0.2;    // seconds between the shots of a volley
    static constexpr int kScatter = 200;         // volley shots: each component from -200 to 199
    // Told of every press on the control, with its pointer, so that what drives it can give way.
    static inline void (*OnPress)(int pointerId) = nullptr;

    gg::Ref<gg::GameObject> dragRectTransform;  // the control itself
    gg::Ref<gg::Canvas> canvas;
    gg::Ref<gg::GameObject> UICanvas;
    gg::Ref<gg::GameObject> bar;  // the gauge image; its parent is the control's home
    bool pointerDown = false;
    gg::Vec2 Cposition{}, Nposition{};
    gg::Vec2 SubVec{};
    gg::Ref<gg::GameObject> Instant;
    gg::Ref<gg::GameObject> SlimeCas;      // holder of SlimeInventoryCopy
    gg::Ref<gg::GameObject> SkillDB;       // holder of SkillDatabase
    gg::Ref<gg::GameObject> ShotDatabase;  // the shot pools
    gg::Ref<gg::GameObject> ShotSoundDB;   // holder of SoundController
    gg::Random R;

    void Awake() override { R = gg::Random(); }
    void FixedUpdate() override;

    // A press by the player also ends Auto: the player has taken over.
    void OnPointerDown(gg::PointerEvent& e) override;
    void OnPointerUp(gg::PointerEvent&) override;
    void OnPointerEnter(gg::PointerEvent&) override {}
    void OnBeginDrag(gg::PointerEvent&) override;
    void OnDrag(gg::PointerEvent& e) override;
    void OnEndDrag(gg::PointerEvent&) override;

    // Every charged slime on the castle fires along SubVec with the gauge's power.
    void Fire();
    void Reset();
    float GetAngle() const;
    float Gauge() const;  // the gauge's fill, 0..1

    void Lunching(int i);
    gg::Sequence LunchForMulty(int i);
    gg::Sequence LunchForMultyPhy(int i);

    // The pool a slime of this attack type and element draws from (null when the scene lacks it).
    gg::GameObject* PoolFor(const std::string& attackType, int element) const;

private:
    gg::GameObject* slimeAt(int i) const;
    // Takes a shot for the slime on place i and pushes it; null when the pool is empty.
    gg::GameObject* shoot(int i, gg::Vec2 force);
    int numberOfShot() const;
    void move(gg::Vec2 canvasDelta);
};

// The aim arrow: turns with the aim.
class ChangeAngle : public gg::BehaviourOf<ChangeAngle> {
public:
    gg::Ref<LunchingAttack> Lunch;
    void Start() override;
    void Update() override;
};

// The aim panel: on the battle view it slides to DummyUI, elsewhere back to OriginalPlaceDummyUI.
class MoveAimUI : public gg::BehaviourOf<MoveAimUI> {
public:
    gg::Ref<gg::GameObject> OriginalPlaceDummyUI, DummyUI;
    // Left-handed, the launch control stands where the start and castle buttons are: it then
    // waits below the view outside a battle (where it fires nothing anyway).
    static inline bool YieldToStart = false;
    void Start() override;
    void Update() override;

private:
    gg::Ref<gg::GameObject> selection_;  // "SC"
};

// Drifts its body left at no more than 2 units per second.
class VeloChanger : public gg::BehaviourOf<VeloChanger> {
public:
    void Update() override;
};

// A press-and-hold launcher drawing its aim as a line; the release throws a copy of Thrower.
class LunchLongClick : public gg::BehaviourOf<LunchLongClick>, public gg::IPointerDownHandler, public gg::IPointerUpHandler {
public:
    float requireHoldTime = 0;  // settings nothing reads
    std::vector<std::function<void()>> onLongClick, onShortClick;
    gg::Ref<gg::GameObject> Desc;
    gg::Ref<gg::GameObject> Thrower;  // template
    gg::Ref<gg::GameObject> Instant;  // the last copy thrown
    gg::Ref<gg::Camera> cam;

    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(gg::PointerEvent& e) override;
    void OnPointerUp(gg::PointerEvent& e) override;
    bool held() const { return pointerDown_; }

private:
    gg::UIImage* gauge() const;
    gg::Vec2 world(gg::Vec2 screen) const;
    bool pointerDown_ = false;
    gg::Vec2 pressScreen_{};
};
