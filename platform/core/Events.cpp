/*
 * Turns queued pointer input into interface and world callbacks. Dispatch takes events in order
 * and hands each to down, move or up, which share one State per pointer id holding the press,
 * drag, hover and world targets. A press picks the targets, moves may turn it into a drag, and the
 * release delivers the closing callbacks and clears everything but the hover. Between events the
 * targets are kept as Refs, because objects can be destroyed in the meantime.
 */
#include "platform/core/Events.h"

namespace gg {

void Scene::QueuePointerEvent(const PointerInput& e) { events_->Queue(e); }

const PointerEvent* EventSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.ev;
}

std::vector<Vec2> EventSystem::PressedPositions() const {
    std::vector<Vec2> out;
    // A release clears `pressed` but leaves the pointer's entry in place, hence the filter.
    for (const auto& [id, state] : pointers_)
        if (state.pressed) out.push_back(state.ev.position);
    return out;
}

bool EventSystem::IsPointerOverInterface(Vec2 screen) const {
    Scene::Hit hit = scene_.RaycastScreen(screen);
    return hit.object && hit.isInterface;
}

void EventSystem::Dispatch() {
    while (!queue_.empty()) {
        PointerInput in = queue_.front();
        // Removed before it is handled, so input queued by a handler joins the end and is still
        // dispatched by this same loop.
        queue_.pop_front();
        if (onDispatch) onDispatch(in);
        State& s = pointers_[in.id];
        // Objects may have been destroyed since the last event: links read null then.
        s.ev.pointerPress = s.pressRef.get();
        s.ev.pointerDrag = s.dragRef.get();
        s.world = s.worldRef.get();
        s.hover = s.hoverRef.get();
        switch (in.kind) {
            case PointerInput::Kind::Down: down(s, in); break;
            case PointerInput::Kind::Move: move(s, in); break;
            case PointerInput::Kind::Up: up(s, in); break;
        }
        // The raw pointers hold only for this event; saving them as Refs lets the next one notice
        // an object that has gone.
        s.pressRef = Ref<GameObject>(s.ev.pointerPress);
        s.dragRef = Ref<GameObject>(s.ev.pointerDrag);
        s.worldRef = Ref<GameObject>(s.world);
        s.hoverRef = Ref<GameObject>(s.hover);
    }
}

void EventSystem::hoverTo(State& s, GameObject* target) {
    GameObject* enter = HandlerFor<IPointerEnterHandler>(target);
    GameObject* exitTarget = s.hover;
    // Compares handlers rather than the objects hit, so moving between two objects served by the
    // same handler sends neither exit nor enter.
    if (enter == exitTarget) return;
    if (exitTarget) Execute<IPointerExitHandler>(exitTarget, [&](IPointerExitHandler& h) { h.OnPointerExit(s.ev); });
    s.hover = enter;
    if (enter) Execute<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.ev); });
}

void EventSystem::down(State& s, const PointerInput& in) {
    // The old press ends at the new event's position, before the state below is reset for the new
    // one.
    if (s.pressed) up(s, in);  // a lost release: finish the old press first
    s.ev = PointerEvent{};
    s.ev.pointerId = in.id;
    s.ev.position = s.ev.pressPosition = in.position;
    s.pressed = true;
    s.world = nullptr;
    Scene::Hit hit = scene_.RaycastScreen(in.position);
    s.ev.pointerCurrentRaycast = hit.object;
    if (hit.object && hit.isInterface) {
        hoverTo(s, hit.object);
        GameObject* press = HandlerFor<IPointerDownHandler>(hit.object);
        if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(s.ev); });
        else press = HandlerFor<IPointerClickHandler>(hit.object);
        s.ev.pointerPress = press;
        s.ev.pointerDrag = HandlerFor<IDragHandler>(hit.object);
    } else if (hit.object) {
        // A world object is remembered so that it gets OnMouseUp on release, wherever the pointer
        // is by then.
        s.world = hit.object;
        for (auto& b : hit.object->behaviours())
            if (b->isActiveAndEnabled()) b->OnMouseDown();
    }
}

void EventSystem::move(State& s, const PointerInput& in) {
    s.ev.delta = in.position - s.ev.position;
    s.ev.position = in.position;
    s.ev.pointerId = in.id;
    Scene::Hit hit = scene_.RaycastScreen(in.position);
    // A world hit counts as no interface target, so leaving the interface for the world changes
    // the hover too.
    s.ev.pointerCurrentRaycast = hit.isInterface ? hit.object : nullptr;
    hoverTo(s, s.ev.pointerCurrentRaycast);
    if (!s.pressed || !s.ev.pointerDrag) return;
    if (!s.ev.dragging) {
        // Measured from the press position, not from the last move, so slow movement adds up: with
        // a threshold of 10, steps of 4 pixels in a line start the drag on the third. Once begun,
        // the drag goes on even if the pointer comes back. The starting event sends both
        // OnBeginDrag and OnDrag.
        if ((in.position - s.ev.pressPosition).length() < dragThreshold) return;
        s.ev.dragging = true;
        Execute<IBeginDragHandler>(s.ev.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.ev); });
    }
    if (s.ev.pointerDrag) Execute<IDragHandler>(s.ev.pointerDrag, [&](IDragHandler& h) { h.OnDrag(s.ev); });
}

void EventSystem::up(State& s, const PointerInput& in) {
    // A release without a press, or a second one, does nothing.
    if (!s.pressed) return;
    s.ev.delta = in.position - s.ev.position;
    s.ev.position = in.position;
    Scene::Hit hit = scene_.RaycastScreen(in.position);
    GameObject* under = hit.isInterface ? hit.object : nullptr;
    s.ev.pointerCurrentRaycast = under;
    // The order is drop, pointer up, click, end drag; the targets and the dragging flag are
    // cleared only afterwards, so each handler still sees the whole gesture.
    if (s.ev.dragging && under) {
        if (GameObject* drop = HandlerFor<IDropHandler>(under))
            Execute<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(s.ev); });
    }
    if (s.ev.pointerPress) Execute<IPointerUpHandler>(s.ev.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(s.ev); });
    // A click needs the release to lead to the same object that took the press, and no drag.
    // Dragging starts only where there is a drag handler, so on a plain button the pointer may
    // wander off and return and still click.
    if (s.ev.pointerPress && !s.ev.dragging && HandlerFor<IPointerClickHandler>(under) == s.ev.pointerPress)
        Execute<IPointerClickHandler>(s.ev.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(s.ev); });
    if (s.ev.dragging && s.ev.pointerDrag)
        Execute<IEndDragHandler>(s.ev.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(s.ev); });
    if (s.world) {
        for (auto& b : s.world->behaviours())
            if (b->isActiveAndEnabled()) b->OnMouseUp();
    }
    s.pressed = false;
    s.ev.dragging = false;
    s.ev.pointerPress = nullptr;
    s.ev.pointerDrag = nullptr;
    s.world = nullptr;
}

}  // namespace gg
