// A real window and renderer (SDL's offscreen driver under ctest) with the game's scenes registered
// and a data folder of the test's own: the set-up every screen test shares.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "autoplay/PlayerInput.h"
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

// The game scene stepped frame by frame in that window, and tapped as a player taps.
struct SceneWindowTest : WindowTest {
    using WindowTest::WindowTest;
    gg::Scene* s = nullptr;

    void frames(int n) {
        for (int i = 0; i < n; ++i) s->Frame(1.0f / 60);
    }
    // Taps the active object of that name (below `under` if given) once it is within reach, then
    // lets `after` frames pass; false when it never came within reach.
    bool tapWhenReachable(const std::string& name, gg::GameObject* under = nullptr, int after = 40) {
        for (int tries = 0; tries < 40; ++tries) {
            gg::GameObject* o = under ? gg::GameObject::FindBelow(under, name) : s->Find(name);
            if (o && o->activeInHierarchy() && play::TapObject(*s, *o)) {
                frames(after);
                return true;
            }
            frames(6);
        }
        return false;
    }
};
