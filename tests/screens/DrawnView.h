// The current scene drawn once, without stepping it, and read back from the renderer.
#pragma once

#include <gtest/gtest.h>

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
