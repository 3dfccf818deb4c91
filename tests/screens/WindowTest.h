// A real window and renderer (SDL's offscreen driver under ctest) with the game's scenes registered
// and a data folder of the test's own: the set-up every screen test shares.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "records/GamePaths.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

struct WindowTest : ::testing::Test {
    explicit WindowTest(const std::string& folder) : dir{folder} {}

    testdir::TempDir dir;
    std::unique_ptr<gg::Window> window;
    std::unique_ptr<gg::Renderer> renderer;

    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir / "data";
        std::string err;
        window = gg::Window::Create({}, &err);
        ASSERT_TRUE(window) << err;
        renderer = gg::Renderer::Create(*window, &err);
        ASSERT_TRUE(renderer) << err;
        RegisterScenes();
    }
    void TearDown() override {
        gg::SceneManager::Unload();
        renderer.reset();
        window.reset();
    }
};
