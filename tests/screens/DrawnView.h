// The current scene drawn once, without stepping it, and read back from the renderer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "platform/core/Scene.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/render/Renderer.h"

inline gg::Image DrawnView(gg::Scene& s, gg::Renderer& renderer) {
    renderer.BeginFrame();
    gg::DrawScene(s, renderer);
    renderer.EndFrame();
    gg::Image img;
    EXPECT_TRUE(renderer.ReadView(img));
    return img;
}

// Where an interface element lies on the view, in view pixels with a top-left origin.
inline gg::Rect ViewRectOf(const gg::GameObject& o) {
    const gg::Rect w = o.GetComponent<gg::UIImage>()->WorldRect();
    const gg::Vec2 a = gg::Camera::main->WorldToScreen({w.x, w.y}), b = gg::Camera::main->WorldToScreen({w.x + w.w, w.y + w.h});
    return {a.x, 720 - b.y, b.x - a.x, b.y - a.y};
}

// The mean colour difference of two drawn views over a view rectangle (top-left origin).
inline double MeanChange(const gg::Image& a, const gg::Image& b, gg::Rect r) {
    const double sx = a.width / 1280.0, sy = a.height / 720.0;
    double diff = 0;
    int n = 0;
    for (int y = int(r.y * sy); y < int((r.y + r.h) * sy); ++y)
        for (int x = int(r.x * sx); x < int((r.x + r.w) * sx); ++x, ++n) {
            const gg::Rgba p = a.at(x, y), q = b.at(x, y);
            diff += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b));
        }
    return n ? diff / n : 0;
}
