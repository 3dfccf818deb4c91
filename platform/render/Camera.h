#pragma once
#include <algorithm>
#include <cmath>

#include "platform/util/Math.h"

// View geometry without any SDL: the game always sees a 1280x720 "view", letterboxed into
// whatever window it gets. View pixels have their origin at the top left, y downwards; world
// units have y upwards. Input mapping in headless runs uses the same functions as drawing.
namespace gg {

inline constexpr float kViewWidth = 1280.0f;
inline constexpr float kViewHeight = 720.0f;


// A rectangle: a corner, a width and a height.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

// The view's size in view pixels.
struct ViewSize {
    float width = kViewWidth, height = kViewHeight;
};

// An orthographic camera. orthoSize is half the visible height in world units; the viewport
// is the part of the view the camera draws into, in fractions of the view measured from its
// bottom-left corner (so {0, 0.5, 1, 0.5} is the upper half).
struct RenderCamera {
    float orthoSize = 5.0f;
    float x = 0.0f, y = 0.0f;
    RectF viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

// The camera's rectangle in view pixels (top-left origin).
inline RectF CameraScreenRect(const RenderCamera& cam, ViewSize view = {}) {
    const float w = cam.viewport.w * view.width;
    const float h = cam.viewport.h * view.height;
    return {cam.viewport.x * view.width, view.height - (cam.viewport.y * view.height + h), w, h};
}

inline float CameraAspect(const RenderCamera& cam, ViewSize view = {}) {
    const RectF r = CameraScreenRect(cam, view);
    return r.h > 0.0f ? r.w / r.h : 0.0f;
}

// View pixels per world unit; 0 for a degenerate camera (no size, empty viewport).
inline float CameraPixelsPerUnit(const RenderCamera& cam, ViewSize view = {}) {
    if (!(cam.orthoSize > 0.0f)) return 0.0f;
    return std::max(0.0f, cam.viewport.h * view.height) / (2.0f * cam.orthoSize);
}

inline Vec2 WorldToScreen(const RenderCamera& cam, Vec2 world, ViewSize view = {}) {
    const RectF r = CameraScreenRect(cam, view);
    const float ppu = CameraPixelsPerUnit(cam, view);
    return {r.x + 0.5f * r.w + (world.x - cam.x) * ppu, r.y + 0.5f * r.h - (world.y - cam.y) * ppu};
}

// A degenerate camera maps every screen point to its own position rather than to infinity.
inline Vec2 ScreenToWorld(const RenderCamera& cam, Vec2 screen, ViewSize view = {}) {
    const float ppu = CameraPixelsPerUnit(cam, view);
    if (ppu <= 0.0f) return {cam.x, cam.y};
    const RectF r = CameraScreenRect(cam, view);
    return {cam.x + (screen.x - (r.x + 0.5f * r.w)) / ppu, cam.y - (screen.y - (r.y + 0.5f * r.h)) / ppu};
}

// Where the view sits inside a window, in window pixels; the rest are black bars.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 0.0f;  // window pixels per view pixel
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Letterbox&, const Letterbox&) = default;
};

inline Letterbox ComputeLetterbox(int windowWidth, int windowHeight, ViewSize view = {}) {
    if (windowWidth <= 0 || windowHeight <= 0 || view.width <= 0 || view.height <= 0) return {};
    const float s = std::min(float(windowWidth) / view.width, float(windowHeight) / view.height);
    const int w = std::clamp(int(std::lround(view.width * s)), 0, windowWidth);
    const int h = std::clamp(int(std::lround(view.height * s)), 0, windowHeight);
    if (w == 0 || h == 0) return {};
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h, float(w) / view.width};
}

// Maps a window position to view pixels. The mapped position is always written (it may lie
// outside the view); the result says whether the point is on the view rather than on a bar.
inline bool WindowToView(const Letterbox& box, Vec2 window, Vec2& out, ViewSize view = {}) {
    if (box.Empty()) {
        out = {-1.0f, -1.0f};
        return false;
    }
    out = {(window.x - float(box.x)) / box.scale, (window.y - float(box.y)) / box.scale};
    return out.x >= 0.0f && out.y >= 0.0f && out.x < view.width && out.y < view.height;
}

}  // namespace gg
