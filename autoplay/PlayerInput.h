#pragma once
// Input as a player gives it: taps and drags injected as pointer events, aimed at what is on
// screen. The autoplayer and the whole-game tests use these.
#include "platform/core/Graphics.h"

namespace play {

using gg::Reaches;
using gg::ScreenPointOf;

void Press(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
void MoveTo(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
void Release(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
// Press and release in one frame.
void Tap(gg::Scene& scene, gg::Vec2 screen, int pointer = 0);
// Taps the object where it is on screen; false if nothing of it is under that point.
bool TapObject(gg::Scene& scene, const gg::GameObject& o);

}  // namespace play
