// The whole game as a player meets it: a new game, its first battle played through pointer
// events by the autoplayer, progress saved on quit and picked up by the next run.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "scenes/Autoplay.h"
#include "scenes/Scenes.h"

namespace {

std::vector<std::string> playBattles(int n) {
    std::vector<std::string> lines;
    Autoplayer::Install(n, [&](const std::string& line) { lines.push_back(line); });
    gg::SceneManager::LoadNow(kGameScene);
    gg::HeadlessHost host;
    host.afterFrame = [](gg::Scene&, long) { return Autoplayer::finished; };
    host.Run(60L * 60 * 3 * n);  // never more than three minutes a battle
    gg::SceneManager::current()->ApplicationQuit();
    gg::SceneManager::Unload();
    gg::SceneManager::onBuilt = nullptr;
    return lines;
}

TEST(WholeGame, ANewGameWinsItsFirstBattleAndTheNextRunContinues) {
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    GamePaths::dataDir = ::testing::TempDir() + "gg-whole-game";
    std::filesystem::remove_all(GamePaths::dataDir);
    gg::Random::SetBaseSeed(1);
    RegisterScenes();

    std::vector<std::string> first = playBattles(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("battle 1: stage 1 won in ", 0), 0u) << first[0];
    EXPECT_TRUE(std::filesystem::exists(GamePaths::SaveFile())) << "saved on quit";

    std::vector<std::string> second = playBattles(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].rfind("battle 1: stage 2 ", 0), 0u) << "continues from the saved stage: " << second[0];
    EXPECT_GT(PlayerInfor::Money, 0);
    gg::Random::SetBaseSeed(std::nullopt);
}

}  // namespace
