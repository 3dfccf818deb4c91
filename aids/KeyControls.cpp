#include "aids/KeyControls.h"

#include <algorithm>
#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/render/Input.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"

using namespace gg;

namespace {

// A plain hold and release throws up and ahead, as a short pull down and back does.
constexpr Vec2 kRestingPull{-45, -45};
constexpr float kDeadZone = 0.25f;
constexpr float kTriggerDown = 0.5f, kTriggerUp = 0.3f;

bool backOutName(const std::string& n) {
    for (const char* w : {"Close", "Cancel", "Back", "Done", "NotNow"})
        if (n.find(w) != std::string::npos) return true;
    return false;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& KeyControls::KeyList() {
    static const std::vector<std::pair<std::string, std::string>> list = {
        {"1 - 7", "Skills"},
        {"Space", "Hold and release to launch"},
        {"Arrows / mouse", "Aim while launching"},
        {"B", "Battle!"},
        {"I", "Inventory"},
        {"Tab / Shift-Tab", "Next / previous control"},
        {"Enter", "Press the control"},
        {"Escape", "Close the panel, pause"},
        {"P", "Pause"},
        {"F11", "Fullscreen"},
        {"Stick + trigger", "Aim and launch"},
        {"D-pad, A, B", "Move, press, back"},
        {"Start / shoulders", "Pause / switch views"},
    };
    return list;
}

void KeyControls::Start() {
    Controls::Clear();
    Scene* s = gameObject().scene();
    Controls::panelOpen = [s] { return Scene::Current() == s && BackOut(*s) != nullptr; };
}

// The hook stays: it asks only the current scene, and the next scene's controls replace it.
void KeyControls::OnDestroy() { letGo(); }

void KeyControls::ResetStatics() { focused_ = {}; }

std::vector<Button*> KeyControls::Focusable(Scene& s) {
    std::vector<Button*> out;
    for (Button* b : s.FindAll<Button>())
        if (b->isActiveAndEnabled() && Reaches(s, b->gameObject())) out.push_back(b);
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        const Vec2 pa = ScreenPointOf(a->gameObject()), pb = ScreenPointOf(b->gameObject());
        // Rows a few pixels apart are one row.
        if (std::abs(pa.y - pb.y) > 12) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

Button* KeyControls::BackOut(Scene& s) {
    for (Button* b : Focusable(s))
        if (backOutName(b->gameObject().name)) return b;
    // The inventory has no close button: its own button opens and closes it.
    if (ButtonSwitch::Swit)
        if (GameObject* inv = s.Find("ButtonInventory"); inv && Reaches(s, *inv)) return inv->GetComponent<Button>();
    return nullptr;
}

void KeyControls::Update() {
    for (const ControlEvent& e : Controls::Take()) take(e);
    if (holding_) {
        Vec2 pull = pull_;
        if (holdingTrigger_ && stick_.length() > kDeadZone) pull = stick_ * -kMostPull;
        if (holdingKey_) {
            // The mouse, once moved, puts the control where it points; the arrows nudge from there.
            const PointerEvent* mouse = gameObject().scene()->events().pointer(0);
            if (mouse && (mouse->position - mouseAtHold_).length() > 0.5f) {
                pull = mouse->position - ev_.pressPosition;
                mouseAtHold_ = {-1e6f, -1e6f};
            }
            pull += Vec2{float(arrows_[0] - arrows_[1]), float(arrows_[3] - arrows_[2])} * kPullStep;
        }
        if (pull.length() > kMostPull) pull = pull * (kMostPull / pull.length());
        if (pull.x != pull_.x || pull.y != pull_.y) aimTo(pull);
    }
    showFocus();
}

void KeyControls::take(const ControlEvent& e) {
    switch (e.kind) {
        case ControlEvent::Kind::Key: key(e.code, e.down); break;
        case ControlEvent::Kind::Button: button(e.code, e.down); break;
        case ControlEvent::Kind::Axis: axis(e.code, e.value); break;
    }
}

void KeyControls::key(int code, bool down) {
    using namespace gg::keys;
    if (code == Shift) shift_ = down;
    const int arrow = code == Left ? 0 : code == Right ? 1 : code == Up ? 2 : code == Down ? 3 : -1;
    if (arrow >= 0) arrows_[arrow] = down;
    if (code == Space) {
        if (down && !holding_) {
            holdingKey_ = true;
            hold();
        } else if (!down && holdingKey_) {
            letGo();
        }
        return;
    }
    if (!down) return;
    Scene& s = *gameObject().scene();
    if (code >= '1' && code <= '7') {
        if (!Application::paused) pressNamed(("SkillButton" + std::to_string(code - '1')).c_str());
    } else if (code == 'b') {
        if (!Application::paused) pressNamed("ButtonBattle");
    } else if (code == 'i') {
        if (!Application::paused) pressNamed("ButtonInventory");
    } else if (code == Tab) {
        moveFocus(shift_ ? -1 : 1);
    } else if (code == Return) {
        pressFocused();
    } else if (code == Escape) {
        // The host has paused already when no panel was open.
        press(BackOut(s));
    }
}

void KeyControls::button(int code, bool down) {
    if (!down) return;
    Scene& s = *gameObject().scene();
    switch (code) {
        case pad::DpadDown:
        case pad::DpadRight: moveFocus(1); break;
        case pad::DpadUp:
        case pad::DpadLeft: moveFocus(-1); break;
        case pad::A: pressFocused(); break;
        case pad::B: press(BackOut(s)); break;
        case pad::LeftShoulder:
        case pad::RightShoulder: {
            if (Application::paused || !ButtonStartBattle::Clickable) break;
            // The views from left to right.
            static constexpr int order[] = {4, 3, 1, 0, 2};
            const int* at = std::find(std::begin(order), std::end(order), CameraController::CameraPosition);
            int i = at == std::end(order) ? 3 : int(at - order);
            i = std::clamp(i + (code == pad::LeftShoulder ? -1 : 1), 0, 4);
            CameraController::CameraPosition = order[i];
            focused_ = {};
            break;
        }
        default: break;
    }
}

void KeyControls::axis(int code, float value) {
    if (code == pad::LeftX) stick_.x = value;
    else if (code == pad::LeftY) stick_.y = -value;  // the stick's down is the view's down
    else if (code == pad::TriggerLeft || code == pad::TriggerRight) {
        bool& was = triggerDown_[code - pad::TriggerLeft];
        const bool now = was ? value > kTriggerUp : value > kTriggerDown;
        if (now == was) return;
        was = now;
        const bool any = triggerDown_[0] || triggerDown_[1];
        if (any && !holding_) {
            holdingTrigger_ = true;
            hold();
        } else if (!any && holdingTrigger_) {
            letGo();
        }
    }
}

void KeyControls::moveFocus(int by) {
    std::vector<Button*> list = Focusable(*gameObject().scene());
    if (list.empty()) {
        focused_ = {};
        return;
    }
    const int n = int(list.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (&list[size_t(i)]->gameObject() == focused_.get()) at = i;
    at = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    focused_ = Ref<GameObject>(&list[size_t(at)]->gameObject());
}

void KeyControls::press(Button* b) {
    if (b) b->Click();
}

void KeyControls::pressFocused() {
    Scene& s = *gameObject().scene();
    if (focused_ && Reaches(s, *focused_)) press(focused_->GetComponent<Button>());
    else if (FirstFocus && Reaches(s, *FirstFocus)) press(FirstFocus->GetComponent<Button>());
    else moveFocus(1);
}

void KeyControls::pressNamed(const char* name) {
    Scene& s = *gameObject().scene();
    GameObject* o = s.Find(name);
    if (o && Reaches(s, *o)) press(o->GetComponent<Button>());
}

// The hand: the launch control's own handlers in the order a finger's events would call them.
void KeyControls::hold() {
    LunchingAttack* lunch = Lunch.get();
    Scene& s = *gameObject().scene();
    if (!lunch || Application::paused || !StageCurrent::IsItFighting || !Reaches(s, lunch->gameObject())) {
        holdingKey_ = holdingTrigger_ = false;
        return;
    }
    ev_ = PointerEvent{};
    ev_.pointerId = kPointerId;
    ev_.position = ev_.pressPosition = ScreenPointOf(lunch->gameObject());
    ev_.pointerPress = ev_.pointerDrag = &lunch->gameObject();
    holding_ = true;
    pull_ = {};
    const PointerEvent* mouse = s.events().pointer(0);
    mouseAtHold_ = mouse ? mouse->position : Vec2{};
    Controls::mouseAims = holdingKey_;
    lunch->OnPointerDown(ev_);
    aimTo(kRestingPull);
}

void KeyControls::aimTo(Vec2 pull) {
    LunchingAttack* lunch = Lunch.get();
    if (!lunch || !holding_) return;
    const Vec2 to = ev_.pressPosition + pull;
    ev_.delta = to - ev_.position;
    ev_.position = to;
    pull_ = pull;
    if (!dragging_) {
        dragging_ = ev_.dragging = true;
        lunch->OnBeginDrag(ev_);
    }
    lunch->OnDrag(ev_);
}

void KeyControls::letGo() {
    LunchingAttack* lunch = Lunch.get();
    holdingKey_ = holdingTrigger_ = false;
    Controls::mouseAims = false;
    if (!lunch || !holding_) {
        holding_ = dragging_ = false;
        return;
    }
    holding_ = false;
    lunch->OnPointerUp(ev_);
    if (dragging_) lunch->OnEndDrag(ev_);
    dragging_ = ev_.dragging = false;
}

void KeyControls::showFocus() {
    if (!FocusFrame) return;
    GameObject* f = focused_.get();
    Scene& s = *gameObject().scene();
    const bool shown = f && !f->destroyed() && f->activeInHierarchy() && Reaches(s, *f);
    if (FocusFrame->activeSelf() != shown) FocusFrame->SetActive(shown);
    if (!shown) return;
    auto* g = f->GetComponent<Graphic>();
    if (!g) return;
    const Rect r = g->WorldRect();
    // Four bars around the control, in view pixels from the view's centre.
    const Vec2 c = ScreenPointOf(*f) - Vec2{float(View::width) / 2, float(View::height) / 2};
    const float upp = Camera::main ? Camera::main->unitsPerPixel() : 0;
    const float px = upp > 0 ? 1 / upp : 72;
    // A control as large as the view is framed just inside its edge.
    const Vec2 half{std::min(r.w * px / 2 + 6, float(View::width) / 2 - 4), std::min(r.h * px / 2 + 6, float(View::height) / 2 - 4)};
    const float t = 4;
    const Vec2 at[] = {{0, half.y}, {0, -half.y}, {-half.x, 0}, {half.x, 0}};
    const Vec2 size[] = {{2 * half.x + t, t}, {2 * half.x + t, t}, {t, 2 * half.y + t}, {t, 2 * half.y + t}};
    for (int i = 0; i < 4 && i < FocusFrame->childCount(); ++i) {
        GameObject* bar = FocusFrame->child(i);
        bar->SetLocalPosition({c + at[i], 0});
        if (auto* img = bar->GetComponent<UIImage>()) img->size = size[i];
    }
}
