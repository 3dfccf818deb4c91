#pragma once
#include "platform/core/Scene.h"

namespace gg {

// The logical view the game draws into: 16:9, letterboxed by the window host.
struct View {
    static inline float width = 1280;
    static inline float height = 720;
};

// The one orthographic camera. Its object's position is the view's centre.
class Camera : public BehaviourOf<Camera> {
public:
    // The size the interface is laid out for; a zoom changes orthographicSize against it.
    static constexpr float kHomeSize = 5;
    float orthographicSize = kHomeSize;  // half the view height in world units
    Rect rect{0, 0, 1, 1};            // viewport, as fractions of the view
    Color backgroundColor = Color::Black();

    static inline Camera* main = nullptr;
    void Awake() override { if (!main) main = this; }
    void OnDestroy() override { if (main == this) main = nullptr; }

    // Pixels of the viewport rectangle within the view (lower-left origin).
    Rect PixelRect() const { return {rect.x * View::width, rect.y * View::height, rect.w * View::width, rect.h * View::height}; }
    float aspect() const { Rect p = PixelRect(); return p.h > 0 ? p.w / p.h : 1.0f; }
    float unitsPerPixel() const { Rect p = PixelRect(); return p.h > 0 ? 2 * orthographicSize / p.h : 0.0f; }
    Vec2 ScreenToWorld(Vec2 screen) const {
        Rect p = PixelRect();
        Vec3 c = object() ? gameObject().position() : Vec3{};
        float u = unitsPerPixel();
        return {c.x + (screen.x - (p.x + p.w / 2)) * u, c.y + (screen.y - (p.y + p.h / 2)) * u};
    }
    Vec2 WorldToScreen(Vec2 world) const {
        Rect p = PixelRect();
        Vec3 c = object() ? gameObject().position() : Vec3{};
        float u = unitsPerPixel();
        if (u == 0) return {};
        return {p.x + p.w / 2 + (world.x - c.x) / u, p.y + p.h / 2 + (world.y - c.y) / u};
    }
};

}  // namespace gg
