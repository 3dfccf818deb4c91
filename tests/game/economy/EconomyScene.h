#pragma once
// The real game scene, loaded as the game loads it, with an advertising service of the test's
// choosing on the test's clock; frames go through the same host step as in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/ads/LocalRewardedVideo.h"
#include "platform/core/Graphics.h"
#include "platform/engine/SceneManager.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

namespace economy_test {

constexpr float kFrame = 1.0f / 60;

struct EconomyScene : ::testing::Test {
    testdir::TempDir dir{"gg-economy"};

    void Load(std::unique_ptr<gg::AdvertisingService> ads = std::make_unique<gg::LocalRewardedVideo>()) {
        gg::Advertising::Install(std::move(ads));
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir.path;
        RegisterScenes();
        gg::SceneManager::LoadNow(kGameScene);
        frames(1.5);  // past the fade-in
    }
    void TearDown() override {
        gg::SceneManager::Unload();
        gg::Advertising::Install(nullptr);
    }

    gg::Scene& scene() { return *gg::SceneManager::current(); }
    gg::GameObject* find(const char* name) { return scene().Find(name); }
    // Below the canvas, active or not.
    gg::GameObject* ui(std::initializer_list<const char*> path) {
        gg::GameObject* o = find("Canvas");
        for (const char* p : path) o = o ? o->FindChild(p) : nullptr;
        return o;
    }
    void frames(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) step();
    }
    void step() {
        gg::AdvanceGameAndAdverts(scene(), kFrame);
        gg::SceneManager::ApplyPendingLoad();
    }
    // A tap as a player gives it, then the frame that handles it.
    bool tap(gg::GameObject* o) {
        if (!o || !play::TapObject(scene(), *o)) return false;
        step();
        return true;
    }
};

}  // namespace economy_test
