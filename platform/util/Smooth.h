#pragma once

namespace gg {

// A point for the smoothing helpers.
struct Point2 {
    float x = 0, y = 0;
    friend bool operator==(const Point2&, const Point2&) = default;
};

// One step of critically damped smoothing from `current` towards `target`, with smoothing time
// `smoothTime` over `dt` seconds, starting from rest (the game never carries the velocity over).
// Never overshoots. dt <= 0 (or NaN) leaves the value where it is; a smoothing time <= 0 (or
// NaN) jumps to the target. Starting from rest, a step covers about (2 dt / T)^2 / 2 of the
// distance when dt is much smaller than T, so the pace of an approach depends on the frame rate.
float SmoothStep1(float current, float target, float smoothTime, float dt);
// The same on each axis. Starting from rest the step moves both axes by the same fraction of
// their distance, so this equals the vector form of the smoothing.
Point2 SmoothStep2(Point2 current, Point2 target, float smoothTime, float dt);

// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Point2 Lerp(Point2 a, Point2 b, float t);

// Moves from current towards target by at most maxDelta (along the straight line in 2D),
// landing exactly on target when it is within reach. A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
Point2 MoveTowards(Point2 current, Point2 target, float maxDelta);

}  // namespace gg
