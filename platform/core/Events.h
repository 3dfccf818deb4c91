#pragma once
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Scene.h"

namespace gg {

// Raw pointer input from a host, in view pixels with the origin at the lower-left corner.
struct PointerInput {
    enum class Kind { Down, Up, Move };
    Kind kind = Kind::Down;
    int id = 0;
    Vec2 position;
};

// What an interface element is told about a pointer.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;        // now, in view pixels
    Vec2 delta;           // movement since the last event, in view pixels
    Vec2 pressPosition;
    GameObject* pointerPress = nullptr;  // the element that took the press
    GameObject* pointerDrag = nullptr;   // the element being dragged
    GameObject* pointerCurrentRaycast = nullptr;
    bool dragging = false;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEvent&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEvent&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEvent&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEvent&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEvent&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEvent&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEvent&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEvent&) = 0; };
struct IDropHandler { virtual ~IDropHandler() = default; virtual void OnDrop(PointerEvent&) = 0; };

// Routes pointer input: a press goes to the topmost interface element under the pointer (to
// the nearest object up its hierarchy that handles it), or else to the world collider under
// it; moving beyond the threshold begins a drag; the release drops on what lies under it,
// then tells the pressed element.
class EventSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}
    static inline float dragThreshold = 10.0f;  // view pixels
    // Told of every event as it is dispatched, in order (input records).
    static inline std::function<void(const PointerInput&)> onDispatch;

    void Queue(const PointerInput& e) { queue_.push_back(e); }
    void Dispatch();  // frame step 2
    bool IsPointerOverInterface(Vec2 screen) const;
    const PointerEvent* pointer(int id) const;
    // Where the pointers that are pressed now are (view pixels).
    std::vector<Vec2> PressedPositions() const;
    // The object that handles event type H at or above `from` (active, enabled behaviours only).
    template <class H> static GameObject* HandlerFor(GameObject* from);
    template <class H, class F> static bool Execute(GameObject* target, F&& call);

private:
    struct State {
        PointerEvent ev;
        bool pressed = false;
        bool pressedWorld = false;
        GameObject* world = nullptr;
        GameObject* hover = nullptr;
        Ref<GameObject> pressRef, dragRef, worldRef, hoverRef;
    };
    void down(State& s, const PointerInput& in);
    void move(State& s, const PointerInput& in);
    void up(State& s, const PointerInput& in);
    void hoverTo(State& s, GameObject* target);

    Scene& scene_;
    std::deque<PointerInput> queue_;
    std::map<int, State> pointers_;
};

template <class H>
GameObject* EventSystem::HandlerFor(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& b : o->behaviours())
            if (b->isActiveAndEnabled() && dynamic_cast<H*>(b.get())) return o;
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* target, F&& call) {
    if (!target || target->destroyed()) return false;
    bool any = false;
    // Copy: a handler may add or remove behaviours.
    std::vector<HandlePtr> handles;
    for (auto& b : target->behaviours()) handles.push_back(b->handle());
    for (auto& h : handles) {
        auto* b = static_cast<Behaviour*>(h->ptr);
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<H*>(b)) { call(*handler); any = true; }
    }
    return any;
}

}  // namespace gg
