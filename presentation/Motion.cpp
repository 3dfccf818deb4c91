/*
 * Smooths positions one frame at a time; each call starts from the current position and keeps no
 * velocity, so callers repeat it every frame.
 */
#include "presentation/Motion.h"

#include <cmath>

#include "platform/util/Smooth.h"

gg::Vec2 SmoothStepTowards(gg::Vec2 current, gg::Vec2 goal, float smoothTime) {
    gg::Point2 p = gg::SmoothStep2({current.x, current.y}, {goal.x, goal.y}, smoothTime, gg::Time::deltaTime);
    return {p.x, p.y};
}

void SmoothMove(gg::GameObject& o, gg::Vec2 goal, float smoothTime, bool dropZ) {
    gg::Vec3 p = o.position();
    gg::Vec2 next = SmoothStepTowards(p.xy(), goal, smoothTime);
    o.SetPosition(gg::Vec3{next.x, next.y, dropZ ? 0.0f : p.z});
}

void SlidePanel(gg::GameObject& panel, bool on, gg::Vec3 hidden, gg::Vec3 shown) {
    SmoothMove(panel, (on ? shown : hidden).xy());
    if (on) return;
    // Read again after the move, so the panel switches off in the same frame it comes close
    // enough.
    const gg::Vec3 p = panel.position();
    if (std::abs(p.x - hidden.x) < 0.3f && std::abs(p.y - hidden.y) < 0.3f) panel.SetActive(false);
}
