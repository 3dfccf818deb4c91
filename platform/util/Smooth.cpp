#include "platform/util/Smooth.h"

#include <algorithm>
#include <cmath>

namespace gg {

float SmoothStep1(float current, float target, float smoothTime, float dt) {
    if (!(dt > 0.0f)) return current;
    if (!(smoothTime > 0.0f)) return target;  // no smoothing at all
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = omega * change * dt;  // velocity starts at zero
    float output = target + (change + temp) * exp;
    // Float rounding could put the result past the goal, and a huge x over a huge distance
    // gives inf * 0: stop on the goal instead.
    if (!std::isfinite(output) || (target - current > 0.0f) == (output > target)) output = target;
    return output;
}

Point2 SmoothStep2(Point2 current, Point2 target, float smoothTime, float dt) {
    return {SmoothStep1(current.x, target.x, smoothTime, dt), SmoothStep1(current.y, target.y, smoothTime, dt)};
}

float Lerp(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

Point2 Lerp(Point2 a, Point2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }

float MoveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if (diff == 0.0f || std::fabs(diff) <= maxDelta) return target;
    return current + (diff >= 0.0f ? maxDelta : -maxDelta);
}

Point2 MoveTowards(Point2 current, Point2 target, float maxDelta) {
    const float dx = target.x - current.x, dy = target.y - current.y;
    const float sq = dx * dx + dy * dy;
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    const float dist = std::sqrt(sq);
    return {current.x + dx / dist * maxDelta, current.y + dy / dist * maxDelta};
}

}  // namespace gg
