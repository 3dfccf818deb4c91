#pragma once
// Input as a player gives it: taps and drags injected as pointer events, aimed at what is on
// screen. The autoplayer and the whole-game tests use these.
#include "platform/core/Events.h"

namespace play {

// Where an object is on screen (view pixels, lower-left origin): the centre of an interface
// element's rectangle, or a world object's position.
gg::Vec2 ScreenPointOf(const gg::GameObject& o);
// Whether a tap at that point would reach `o`: the point is on screen and `o` (or one of its
// ancestors) is the topmost thing there.
bool Reaches(gg::Scene& scene, const gg::GameObject& o);

void Press(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
void MoveTo(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
void Release(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
// Press and release in one frame.
void Tap(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
// Taps the object where it is on screen; false if nothing of it is under that point.
bool TapObject(gg::Scene& scene, const gg::GameObject& o);

}  // namespace play
