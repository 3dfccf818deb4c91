#include "aids/KeyControls.h"

#include <algorithm>
#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "battle/Launching.h"
#include "battle/StageCurrent.h"
#include "creation/ButtonSwitSC.h"
#include "creation/EggSequence.h"
#include "creation/ScripCreate.h"
#include "items/DragAndDrop.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/render/Input.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "slimes/PanelSwitches.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeRoster.h"
#include "slimes/SlimeSelection.h"

using namespace gg;

namespace {

// A plain hold and release throws up and ahead, as a short pull down and back does.
constexpr Vec2 kRestingPull{-45, -45};
constexpr float kDeadZone = 0.25f;
constexpr float kTriggerDown = 0.5f, kTriggerUp = 0.3f;

bool backOutName(const std::string& n) {
    // The results card closes on a press anywhere on it: it is backed out of like a panel.
    for (const char* w : {"Close", "Cancel", "Back", "Done", "NotNow", "ResultsCard"})
        if (n.find(w) != std::string::npos) return true;
    return false;
}

Vec2 viewCentre() { return {float(View::width) / 2, float(View::height) / 2}; }

Button* buttonOf(GameObject* o) { return o ? o->GetComponent<Button>() : nullptr; }

// A world thing's tap area, in world units.
bool tapArea(const GameObject& o, Vec2& centre, Vec2& size) {
    auto* box = o.GetComponent<BoxCollider2D>();
    if (!box || !box->isActiveAndEnabled()) return false;
    const Vec3 scale = o.lossyScale();
    centre = o.position().xy() + Vec2{box->offset.x * scale.x, box->offset.y * scale.y};
    size = {std::abs(box->size.x * scale.x), std::abs(box->size.y * scale.y)};
    return true;
}

// Whether a tap on the world thing would do anything now: the same conditions its tap handler
// checks first, so that the focus skips what would only be refused in silence.
bool tapWorks(GameObject& o) {
    if (auto* click = o.GetComponent<SlimeClick>(); click && click->isActiveAndEnabled()) {
        auto* sel = click->ButtonCancel ? click->ButtonCancel->GetComponent<SlimeSelection>() : nullptr;
        return ButtonStartBattle::Clickable && sel && !sel->SelectedSlime && SlimeSelection::NowClickable;
    }
    if (auto* opener = o.GetComponent<ButtonSwitSC>(); opener && opener->isActiveAndEnabled())
        return !ButtonSwitSC::SwitSC && !ScripCreate::IsCreation && ButtonStartBattle::Clickable;
    if (auto* m = o.GetComponent<CameraMove01>()) return m->isActiveAndEnabled();
    if (auto* lever = o.GetComponent<ClickRev>()) return lever->isActiveAndEnabled();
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
        {"S", "Next slime in the field"},
        {"Q / E", "Previous / next view"},
        {"M", "Pick up / put down an item"},
        {"Tab / Shift-Tab", "Next / previous control"},
        {"Arrows", "Move between controls"},
        {"Enter", "Press the control"},
        {"Escape", "Close the panel, pause"},
        {"P", "Pause"},
        {"F11", "Fullscreen"},
        {"Stick + trigger", "Aim and launch"},
        {"D-pad, A, B", "Move, press, back"},
        {"X", "Next slime, move item"},
        {"Y", "Battle!"},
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

void KeyControls::ResetStatics() {
    focused_ = {};
    carried_ = {};
}

Vec2 KeyControls::TapPoint(const GameObject& o) {
    Vec2 centre, size;
    if (!o.GetComponent<Graphic>() && Camera::main && tapArea(o, centre, size)) return Camera::main->WorldToScreen(centre);
    return ScreenPointOf(o);
}

bool KeyControls::TappableInWorld(Scene& s, GameObject& o) {
    if (!o.activeInHierarchy() || !tapWorks(o)) return false;
    const Vec2 at = TapPoint(o);
    if (at.x < 0 || at.y < 0 || at.x >= View::width || at.y >= View::height) return false;
    // A tap works on the very thing it hits, not on its parent.
    return s.RaycastScreen(at).object == &o;
}

std::vector<GameObject*> KeyControls::Focusable(Scene& s) {
    std::vector<GameObject*> out;
    for (Button* b : s.FindAll<Button>())
        if (b->isActiveAndEnabled() && Reaches(s, b->gameObject())) out.push_back(&b->gameObject());
    auto world = [&](auto* behaviour) {
        if (TappableInWorld(s, behaviour->gameObject())) out.push_back(&behaviour->gameObject());
    };
    for (auto* b : s.FindAll<SlimeClick>()) world(b);
    for (auto* b : s.FindAll<CameraMove01>()) world(b);
    for (auto* b : s.FindAll<ButtonSwitSC>()) world(b);
    for (auto* b : s.FindAll<ClickRev>()) world(b);
    std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        const Vec2 pa = TapPoint(*a), pb = TapPoint(*b);
        // Rows a few pixels apart are one row.
        if (std::abs(pa.y - pb.y) > 12) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

Button* KeyControls::BackOut(Scene& s) {
    for (GameObject* o : Focusable(s))
        if (Button* b = buttonOf(o); b && backOutName(o->name)) return b;
    // The inventory has no close button: its own button opens and closes it; so does the castle
    // button the placement panel it opens.
    if (ButtonSwitch::Swit)
        if (GameObject* inv = s.Find("ButtonInventory"); inv && Reaches(s, *inv)) return inv->GetComponent<Button>();
    if (SlimeCasUITrans::SwitchCasUI)
        if (GameObject* castle = s.Find("ButtonCastle"); castle && Reaches(s, *castle)) return castle->GetComponent<Button>();
    return nullptr;
}

bool KeyControls::reaches(GameObject& o) {
    Scene& s = *gameObject().scene();
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    return o.GetComponent<Button>() ? Reaches(s, o) : TappableInWorld(s, o);
}

void KeyControls::Update() {
    if (!gameObject().scene()->events().PressedPositions().empty()) LastUsed = Device::Pointer;
    if (carried_ && (carried_->destroyed() || !carried_->activeInHierarchy())) dropCarried();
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
    // The pause menu and the results card open by themselves (the host pauses; a battle ends):
    // for a player on keys or a controller they take the focus as a panel a press opens does.
    const bool fighting = StageCurrent::IsItFighting;
    if (LastUsed != Device::Pointer) {
        if (Application::paused && !wasPaused_) {
            watchForOpening();
            before_.clear();
            pausedBefore_ = false;
        } else if (!Application::paused && wasPaused_) {
            watchForOpening(kRefocusFrames, true);
        } else if (wasFighting_ && !fighting) {
            watchForOpening(kResultsFrames);
        }
    } else {
        openers_.clear();  // a pointer player's panels are not walked back through
    }
    wasPaused_ = Application::paused;
    wasFighting_ = fighting;
    if (refocus_ > 0) handFocusToWhatOpened();
    showFocus();
}

void KeyControls::watchForOpening(int frames, bool closing) {
    Scene& s = *gameObject().scene();
    pressedFrom_ = focused_;
    closing_ = closing;
    before_.clear();
    for (GameObject* o : Focusable(s)) before_.emplace_back(o);
    pausedBefore_ = Application::paused;
    inventoryBefore_ = ButtonSwitch::Swit;
    settling_.clear();
    still_ = 0;
    refocus_ = frames;
}

// A panel has opened when a way out of a panel has come in, the game has paused, or the
// inventory or the placement panel's places have come in; its controls are the ones that could
// not be focused before the press. Once they keep still (or the time is up) the first of them
// takes the focus.
void KeyControls::handFocusToWhatOpened() {
    --refocus_;
    Scene& s = *gameObject().scene();
    // A pointer took over; in battle the arrows aim, and a frame on a skill would only be in the way.
    if (LastUsed == Device::Pointer || (StageCurrent::IsItFighting && !Application::paused)) {
        refocus_ = 0;
        return;
    }
    std::vector<GameObject*> fresh;
    for (GameObject* o : Focusable(s))
        if (std::none_of(before_.begin(), before_.end(), [o](const Ref<GameObject>& b) { return b.get() == o; })) fresh.push_back(o);
    auto inPlacement = [this](GameObject* o) {
        for (GameObject* p = o; p && PlacementPanel; p = p->parent())
            if (p == PlacementPanel.get()) return true;
        return false;
    };
    // The inventory has no way out of its own: its button, there before, closes it.
    const bool opened = std::any_of(fresh.begin(), fresh.end(), [&](GameObject* o) { return backOutName(o->name) || inPlacement(o); }) ||
                        (Application::paused && !pausedBefore_) || (ButtonSwitch::Swit && !inventoryBefore_);
    if (!opened) {
        // A panel closed: the focus goes back to the control that opened it, once that shows again.
        if (closing_ && !(focused_ && reaches(*focused_)))
            for (size_t i = openers_.size(); i-- > 0;)
                if (GameObject* o = openers_[i].get(); o && reaches(*o)) {
                    focused_ = openers_[i];
                    openers_.resize(i);
                    refocus_ = 0;
                    return;
                }
        return;
    }
    // Still: the same new controls, none moved more than a little since the last frame (a panel
    // eases into place). A slime walking in is never still: only the panel's own count.
    std::vector<std::pair<GameObject*, Vec2>> now;
    for (GameObject* o : fresh)
        if (o->GetComponent<Graphic>()) now.emplace_back(o, TapPoint(*o));
    std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool still = !now.empty() && now.size() == settling_.size();
    for (size_t i = 0; still && i < now.size(); ++i)
        still = now[i].first == settling_[i].first && (now[i].second - settling_[i].second).length() < kStillPixels;
    still_ = still ? still_ + 1 : 0;
    settling_ = std::move(now);
    // A panel's way out may stand a while before its controls come in: a lone way out (the
    // results card) is waited on longer.
    const bool onlyWaysOut = std::all_of(fresh.begin(), fresh.end(), [](GameObject* o) { return backOutName(o->name); });
    if (still_ < (onlyWaysOut ? kLoneWayOutFrames : kSettledFrames) && refocus_ > 0) return;
    if (GameObject* first = firstOfWhatOpened(fresh)) {
        if (pressedFrom_ && pressedFrom_.get() != first) openers_.push_back(pressedFrom_);
        focused_ = Ref<GameObject>(first);
        refocus_ = 0;
    }
}

// The placement panel expects a place: the first free one, else the first. A question (a
// pop-up asking to confirm) starts on its way out, so that a second press never answers it
// unread. Any other panel starts on its first control in reading order that is not its way out.
GameObject* KeyControls::firstOfWhatOpened(const std::vector<GameObject*>& fresh) {
    if (fresh.empty()) return nullptr;
    if (PlacementPanel && PlacementPanel->activeInHierarchy()) {
        auto* copy = Places ? Places->GetComponent<SlimeInventoryCopy>() : nullptr;
        int at = 0;
        while (copy && at < CastlePlaceCount && SlimeOnPlace(copy->SlimeList1, at)) ++at;
        GameObject* cell = GameObject::FindBelow(PlacementPanel.get(), "Place" + std::to_string(at < CastlePlaceCount ? at : 0));
        if (cell && std::find(fresh.begin(), fresh.end(), cell) != fresh.end()) return cell;
    }
    auto named = [&](auto pred) {
        auto it = std::find_if(fresh.begin(), fresh.end(), [&](GameObject* o) { return pred(o->name); });
        return it == fresh.end() ? nullptr : *it;
    };
    // The inventory is opened for its items: the shown grid's first slot, not the tabs above it.
    if (ButtonSwitch::Swit && !inventoryBefore_)
        if (GameObject* slot = named([](const std::string& n) { return n == "Slot0"; })) return slot;
    const bool question = named([](const std::string& n) { return n.find("Confirm") != std::string::npos; });
    if (GameObject* out = named(backOutName); question && out) return out;
    if (GameObject* first = named([](const std::string& n) { return !backOutName(n); })) return first;
    return fresh.front();
}

void KeyControls::take(const ControlEvent& e) {
    // A resting stick's drift does not count as picking the controller up.
    if (e.kind == ControlEvent::Kind::Key) LastUsed = Device::Keys;
    else if (e.kind == ControlEvent::Kind::Button || std::abs(e.value) > 0.5f) LastUsed = Device::Pad;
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
    // Out of battle (or paused) the arrows walk the focus as the d-pad does; in battle they aim.
    if (arrow >= 0 && !holding_ && (!StageCurrent::IsItFighting || Application::paused)) {
        moveFocusToward(arrow);
        return;
    }
    if (code >= '1' && code <= '7') {
        if (!Application::paused) pressNamed(("SkillButton" + std::to_string(code - '1')).c_str());
    } else if (code == 'b') {
        if (!Application::paused) pressNamed("ButtonBattle");
    } else if (code == 'i') {
        if (!Application::paused) pressNamed("ButtonInventory");
    } else if (code == 's') {
        if (!Application::paused) nextSlime();
    } else if (code == 'm') {
        if (!Application::paused) carry();
    } else if (code == 'q' || code == 'e') {
        switchView(code == 'q' ? -1 : 1);
    } else if (code == Tab) {
        moveFocus(shift_ ? -1 : 1);
    } else if (code == Return) {
        pressFocused();
    } else if (code == Escape) {
        // An item picked up is put back first; the host has paused already when no panel was open.
        if (carried_) dropCarried();
        else if (Button* out = BackOut(s)) {
            watchForOpening(kRefocusFrames, true);  // the panel under it may be the one to go on in
            press(out);
        }
    }
}

void KeyControls::button(int code, bool down) {
    if (!down) return;
    Scene& s = *gameObject().scene();
    switch (code) {
        case pad::DpadLeft: moveFocusToward(0); break;
        case pad::DpadRight: moveFocusToward(1); break;
        case pad::DpadUp: moveFocusToward(2); break;
        case pad::DpadDown: moveFocusToward(3); break;
        case pad::A: pressFocused(); break;
        case pad::B:
            if (carried_) dropCarried();
            else if (Button* out = BackOut(s)) {
                watchForOpening(kRefocusFrames, true);
                press(out);
            }
            break;
        case pad::X:
            if (!Application::paused && !carry()) nextSlime();
            break;
        case pad::Y:
            if (!Application::paused) pressNamed("ButtonBattle");
            break;
        case pad::LeftShoulder:
        case pad::RightShoulder: switchView(code == pad::LeftShoulder ? -1 : 1); break;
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

void KeyControls::switchView(int by) {
    if (Application::paused || !ButtonStartBattle::Clickable) return;
    // The views from left to right.
    static constexpr int order[] = {4, 3, 1, 0, 2};
    const int* at = std::find(std::begin(order), std::end(order), CameraController::CameraPosition);
    int i = at == std::end(order) ? 3 : int(at - order);
    i = std::clamp(i + by, 0, 4);
    CameraController::CameraPosition = order[i];
    focused_ = {};
    refocus_ = 0;
    openers_.clear();
}

namespace {
// A grid slot: a drop target whose first child is the item icon a drag would pick up.
GameObject* dragIconOf(GameObject& slot) {
    bool target = false;
    for (auto& b : slot.behaviours()) target = target || dynamic_cast<IDropHandler*>(b.get());
    GameObject* icon = target && slot.childCount() > 0 ? slot.child(0) : nullptr;
    if (!icon) return nullptr;
    for (auto& b : icon->behaviours())
        if (dynamic_cast<IBeginDragHandler*>(b.get())) return icon;
    return nullptr;
}
}  // namespace

// The first press picks up the focused slot's item (lifted, as a drag lifts it); the next puts it
// down on the focused slot through that slot's own drop, so the swap and its refusals are the
// drag's. The same slot again puts it back.
bool KeyControls::carry() {
    GameObject* slot = focused_ && reaches(*focused_) ? focused_.get() : nullptr;
    if (!slot) return false;
    if (!carried_) {
        GameObject* icon = dragIconOf(*slot);
        auto* look = icon ? icon->GetComponent<UIImage>() : nullptr;
        if (!look) return false;
        if (!look->sprite) return true;  // an empty slot: nothing to pick up
        carried_ = Ref<GameObject>(icon);
        icon->SetLocalScale({1.3f, 1.3f, 1});  // lifted off the grid
        return true;
    }
    // Put down where the focus is, as a drag let go there: a place that takes no such item says why.
    GameObject* icon = carried_.get();
    if (icon->parent() != slot) {
        if (DropTold::Hook) DropTold::Hook(*icon, slot);
        PointerEvent e;
        e.pointerId = kPointerId;
        e.position = e.pressPosition = TapPoint(*slot);
        e.pointerDrag = icon;
        e.pointerCurrentRaycast = slot;
        std::vector<IDropHandler*> drops;
        for (auto& b : slot->behaviours())
            if (auto* d = dynamic_cast<IDropHandler*>(b.get()); d && b->isActiveAndEnabled()) drops.push_back(d);
        for (IDropHandler* d : drops) d->OnDrop(e);
    }
    dropCarried();
    return true;
}

void KeyControls::dropCarried() {
    if (GameObject* icon = carried_.get(); icon && !icon->destroyed()) icon->SetLocalScale({1, 1, 1});
    carried_ = {};
}

// The slimes a tap could pick now, left to right: the focus goes to the one after the focused.
void KeyControls::nextSlime() {
    std::vector<GameObject*> slimes;
    for (GameObject* o : Focusable(*gameObject().scene()))
        if (o->GetComponent<SlimeClick>()) slimes.push_back(o);
    if (slimes.empty()) return;
    refocus_ = 0;
    std::stable_sort(slimes.begin(), slimes.end(), [](GameObject* a, GameObject* b) { return TapPoint(*a).x < TapPoint(*b).x; });
    auto at = std::find(slimes.begin(), slimes.end(), focused_.get());
    GameObject* next = at == slimes.end() || at + 1 == slimes.end() ? slimes.front() : *(at + 1);
    focused_ = Ref<GameObject>(next);
}

GameObject* KeyControls::Toward(Scene& s, GameObject* from, int direction) {
    const std::vector<GameObject*> list = Focusable(s);
    if (!from || std::find(list.begin(), list.end(), from) == list.end()) return nullptr;
    return towardFrom(s, TapPoint(*from), from, direction);
}

GameObject* KeyControls::towardFrom(Scene& s, Vec2 at, GameObject* from, int direction) {
    static constexpr Vec2 dirs[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};  // left, right, up, down
    const Vec2 d = dirs[std::clamp(direction, 0, 3)];
    const std::vector<GameObject*> list = Focusable(s);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* o : list) {
        const Vec2 v = TapPoint(*o) - at;
        const float along = v.x * d.x + v.y * d.y, across = std::abs(v.x * d.y - v.y * d.x);
        if (o == from || along < 8) continue;
        // The nearest in that direction, the one most in line with it first.
        const float score = along + 3 * across;
        if (!best || score < bestScore) best = o, bestScore = score;
    }
    return best;
}

// The nearest control that way; with none there, the next or previous one in the list, so that
// every control can be reached from any. With nothing focused (a slime just picked, a button that
// slid away as its panel opened) the way is reckoned from the screen's centre, where the new
// panel or the picked slime is.
void KeyControls::moveFocusToward(int direction) {
    refocus_ = 0;  // the player leads the focus now
    Scene& s = *gameObject().scene();
    GameObject* from = focused_ && reaches(*focused_) ? focused_.get() : nullptr;
    const Vec2 at = from ? TapPoint(*from) : viewCentre();
    if (GameObject* to = towardFrom(s, at, from, direction)) {
        focused_ = Ref<GameObject>(to);
        return;
    }
    moveFocus(direction == 1 || direction == 3 ? 1 : -1);
}

void KeyControls::moveFocus(int by) {
    refocus_ = 0;
    std::vector<GameObject*> list = Focusable(*gameObject().scene());
    if (list.empty()) {
        focused_ = {};
        return;
    }
    const int n = int(list.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)] == focused_.get()) at = i;
    at = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    focused_ = Ref<GameObject>(list[size_t(at)]);
}

void KeyControls::press(Button* b) {
    if (b) b->Click();
}

// A button is clicked; a world thing gets the press and release a tap on it would give.
void KeyControls::press(GameObject* o) {
    if (!o) return;
    if (Button* b = o->GetComponent<Button>()) return press(b);
    std::vector<Behaviour*> told;
    for (auto& b : o->behaviours()) told.push_back(b.get());
    for (Behaviour* b : told)
        if (b->isActiveAndEnabled()) b->OnMouseDown();
    for (Behaviour* b : told)
        if (!o->destroyed() && b->isActiveAndEnabled()) b->OnMouseUp();
}

void KeyControls::pressFocused() {
    Button* out = BackOut(*gameObject().scene());
    const bool closing = focused_ && (backOutName(focused_->name) || (out && &out->gameObject() == focused_.get()));
    watchForOpening(kRefocusFrames, closing);
    if (focused_ && reaches(*focused_)) return press(focused_.get());
    if (FirstFocus && reaches(*FirstFocus)) return press(FirstFocus.get());
    // A lone control (the results card over the whole screen) is what Enter means.
    const std::vector<GameObject*> list = Focusable(*gameObject().scene());
    if (list.size() == 1) return press(list.front());
    moveFocus(1);
}

void KeyControls::pressNamed(const char* name) {
    GameObject* o = gameObject().scene()->Find(name);
    if (!o || !reaches(*o)) return;
    watchForOpening();
    press(o);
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
    const bool shown = f && reaches(*f);
    if (FocusFrame->activeSelf() != shown) FocusFrame->SetActive(shown);
    if (!shown) return;
    Rect r;
    if (auto* g = f->GetComponent<Graphic>()) {
        r = g->WorldRect();
    } else {
        Vec2 centre, size;
        if (!tapArea(*f, centre, size)) return;
        r = {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    }
    // Four bars around the control, in view pixels from the view's centre.
    const Vec2 c = TapPoint(*f) - viewCentre();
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
        if (auto* img = bar->GetComponent<UIImage>()) {
            img->size = size[i];
            // Green while an item is carried: the next press puts it down here.
            img->color = carried_ ? Color{0.35f, 0.95f, 0.45f, 1} : Color{1, 0.85f, 0.2f, 1};
        }
    }
}

void TapOrPressLabel::Update() {
    auto* label = GetComponent<Text>();
    if (!label) return;
    const std::string& words = KeyControls::LastUsed == KeyControls::Device::Pointer ? tap : press;
    if (label->text != words) label->text = words;
}
