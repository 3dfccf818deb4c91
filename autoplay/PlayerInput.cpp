/*
 * Turns gestures into pointer events queued on the scene; TapObject aims a tap at an object's own
 * screen point and queues nothing when the object is inactive or out of reach there.
 */
#include "autoplay/PlayerInput.h"

using namespace gg;

namespace play {

void Press(Scene& scene, Vec2 screen, int pointer) { scene.QueuePointerEvent({PointerInput::Kind::Down, pointer, screen}); }
void MoveTo(Scene& scene, Vec2 screen, int pointer) { scene.QueuePointerEvent({PointerInput::Kind::Move, pointer, screen}); }
void Release(Scene& scene, Vec2 screen, int pointer) { scene.QueuePointerEvent({PointerInput::Kind::Up, pointer, screen}); }

void Tap(Scene& scene, Vec2 screen, int pointer) {
    Press(scene, screen, pointer);
    Release(scene, screen, pointer);
}

bool TapObject(Scene& scene, const GameObject& o) {
    if (!o.activeInHierarchy() || !Reaches(scene, o)) return false;
    // True means the tap was queued, not that the object has reacted.
    Tap(scene, ScreenPointOf(o));
    return true;
}

}  // namespace play
