#pragma once
#include "platform/util/Math.h"
#include "platform/core/Scene.h"

// One frame's critically damped move of x and y towards a goal, from zero velocity.
gg::Vec2 SmoothStepTowards(gg::Vec2 current, gg::Vec2 goal, float smoothTime = 0.05f);
// The same applied to an object's world position; z is kept unless `dropZ`, which sets it to 0.
void SmoothMove(gg::GameObject& o, gg::Vec2 goal, float smoothTime = 0.05f, bool dropZ = false);

// A sliding panel's frame: one smoothing step towards `shown` while `on`, otherwise towards
// `hidden`, deactivating the panel once it lies within 0.3 of `hidden` on both axes.
void SlidePanel(gg::GameObject& panel, bool on, gg::Vec3 hidden, gg::Vec3 shown);
