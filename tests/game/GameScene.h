#pragma once
// The whole game scene as the game builds it, headless, on a fresh data directory and a fixed
// seed; driven by frames and injected taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/StageCurrent.h"
#include "platform/core/Graphics.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "tests/TempDir.h"

namespace gametest {

struct GameScene : ::testing::Test {
    gg::Scene* scene = nullptr;
    testdir::TempDir dir{"gg-game-scene"};

    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir.path;
        gg::Random::SetBaseSeed(1);
        RegisterScenes();
        gg::SceneManager::LoadNow(kGameScene);
        scene = gg::SceneManager::current();
        frames(2);
    }
    void TearDown() override {
        gg::SceneManager::Unload();
        gg::Random::SetBaseSeed(std::nullopt);
    }

    // Loads the game scene again from the same data directory, as the next start of the game.
    void reload() {
        gg::SceneManager::LoadNow(kGameScene);
        scene = gg::SceneManager::current();
    }
    // Puts slime k of the slime parent on castle place `place`, as a placement tap does.
    void place(int k, int place) {
        gg::GameObject* slime = find("SlimeParent")->child(k);
        auto* copy = find("CasUICOPY")->GetComponent<SlimeInventoryCopy>();
        (*copy->SlimeList1)[size_t(place)] = slime;
        slime->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = place;
    }

    // Starts a battle the way a player does: a slime on the castle, then the start button.
    void startBattle() {
        place(0, 0);
        frames(2);
        ASSERT_TRUE(tap(find("ButtonBattle")));
        seconds(1.6);
        ASSERT_TRUE(StageCurrent::IsItFighting);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.0f / 60);
    }
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    // One physics step and nothing more.
    void step() { scene->Frame(0.02f); }

    gg::GameObject* find(const std::string& name) const { return scene->Find(name); }
    // The first object of that name below `root`, active or not.
    static gg::GameObject* below(gg::GameObject* root, const std::string& name) {
        for (int i = 0; root && i < root->childCount(); ++i) {
            if (root->child(i)->name == name) return root->child(i);
            if (gg::GameObject* d = below(root->child(i), name)) return d;
        }
        return nullptr;
    }
    gg::GameObject* ui(const std::string& name) const { return below(find("Canvas"), name); }
    // Gives the battle up as a player does: the button asks, the second tap gives up.
    bool giveUp() { return tap(find("ButtonGiveUp")) && tap(find("ButtonGiveUp")); }
    // A tap where the object shows, as a player gives it.
    bool tap(const gg::GameObject* o) {
        if (!o) return false;
        const bool hit = play::TapObject(*scene, *o);
        frames(1);
        return hit;
    }
};

}  // namespace gametest
