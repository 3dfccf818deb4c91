#pragma once
// The game scene exactly as the game loads it (scene list number 1), in a fresh data directory
// and with a fixed seed, for tests that drive the whole game with frames and pointer events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"

namespace gametest {

inline constexpr float kFrame = 1.0f / 60;

struct GameWorld {
    std::filesystem::path dir;
    gg::Scene* scene = nullptr;

    // `prepare` runs on the fresh data directory before the scene loads (to put a save there).
    template <class Prepare>
    explicit GameWorld(Prepare prepare, std::uint64_t seed = 9) {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("gg-world-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GamePaths::assets = std::filesystem::path(GG_SOURCE_DIR) / "assets";
        GamePaths::dataDir = dir;
        gg::Random::SetBaseSeed(seed);
        prepare(dir);
        RegisterScenes();
        gg::SceneManager::LoadNow(kGameScene);
        scene = gg::SceneManager::current();
    }
    explicit GameWorld(std::uint64_t seed = 9) : GameWorld([](const std::filesystem::path&) {}, seed) {}
    ~GameWorld() {
        gg::SceneManager::Unload();
        gg::Random::SetBaseSeed(std::nullopt);
        GamePaths::dataDir.clear();
        std::filesystem::remove_all(dir);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kFrame);
    }
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }

    gg::GameObject* Find(const std::string& name) const { return scene->Find(name); }
    template <class T>
    T* Get(const std::string& name) const {
        gg::GameObject* o = scene->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Puts slime k of the slime parent on castle place `place` (as a placement tap would).
    void Place(int k, int place) {
        gg::GameObject* slime = Find("SlimeParent")->child(k);
        auto* copy = Get<SlimeInventoryCopy>("CasUICOPY");
        (*copy->SlimeList1)[size_t(place)] = slime;
        slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = place;
    }
};

}  // namespace gametest
