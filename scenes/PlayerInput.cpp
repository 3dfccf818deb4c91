/*
 * Turns a target object into a screen point, checks by raycast that a tap there would land on it,
 * and queues the pointer events, which the scene handles later rather than during the call.
 */
#include "scenes/PlayerInput.h"

#include "platform/core/Graphics.h"

using namespace gg;

namespace play {

Vec2 ScreenPointOf(const GameObject& o) {
    if (!Camera::main) return {};
    for (auto& b : o.behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get())) {
            Rect r = g->WorldRect();
            return Camera::main->WorldToScreen({r.x + r.w / 2, r.y + r.h / 2});
        }
    return Camera::main->WorldToScreen(o.position().xy());
}

bool Reaches(Scene& scene, const GameObject& o) {
    Vec2 at = ScreenPointOf(o);
    // Valid points run from 0 up to, but not including, the width and height: at width 1280, x =
    // 1279 passes and 1280 fails.
    if (at.x < 0 || at.y < 0 || at.x >= View::width || at.y >= View::height) return false;  // off screen
    Scene::Hit hit = scene.RaycastScreen(at);
    // Climbs from the object hit, so a hit on a child of o, such as a button's caption, counts
    // too.
    for (GameObject* p = hit.object; p; p = p->parent())
        if (p == &o) return true;
    return false;
}

void Press(Scene& scene, Vec2 screen, int pointer) { scene.QueuePointerEvent({PointerInput::Kind::Down, pointer, screen}); }
void MoveTo(Scene& scene, Vec2 screen, int pointer) { scene.QueuePointerEvent({PointerInput::Kind::Move, pointer, screen}); }
void Release(Scene& scene, Vec2 screen, int pointer) { scene.QueuePointerEvent({PointerInput::Kind::Up, pointer, screen}); }

void Tap(Scene& scene, Vec2 screen, int pointer) {
    Press(scene, screen, pointer);
    Release(scene, screen, pointer);
}

bool TapObject(Scene& scene, const GameObject& o) {
    if (!o.activeInHierarchy() || !Reaches(scene, o)) return false;
    Tap(scene, ScreenPointOf(o));
    return true;
}

}  // namespace play
