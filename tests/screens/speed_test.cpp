// The battle speed control through the real window host: at 3x a battle shows fewer frames but
// plays out exactly as at 1x.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "battle/BattleSpeed.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WindowHost.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "scenes/Autoplay.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;

namespace {

// Plays one autoplayed game twice from the same random seed, each time in its own emptied data
// directory, first at speed 1 and then at speed 3. playAt fills a SpeedRun with the autoplayer's
// lines, the money, the bytes of the save and the number of frames shown. The test wants the first
// three equal and the last one clearly lower.
struct SpeedRun {
    std::vector<std::string> lines;
    std::int64_t money = 0;
    long presented = 0;
    std::string save;
};

SpeedRun playAt(int speed, const fs::path& data) {
    fs::remove_all(data);
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    GamePaths::dataDir = data;
    gg::Random::SetBaseSeed(9);
    RegisterScenes();
    BattleSpeedControl::Chosen = speed;
    SpeedRun out;
    Autoplayer::Install(1, [&](const std::string& line) { out.lines.push_back(line); });
    gg::SceneManager::LoadNow(kGameScene);
    gg::WindowHost host;
    // Overwrites both values on every call, so the ones from the last call remain once the
    // autoplayer has finished.
    host.stop = [&](gg::Scene&, long n) {
        out.presented = n;
        out.money = PlayerInfor::Money;
        return Autoplayer::finished;
    };
    gg::WindowHost::Options opt;
    opt.frames = 60L * 60 * 3;
    opt.fixedFrameTime = true;
    EXPECT_EQ(host.Run(opt), 0);
    // The hook, the speed and the seed are static and outlive this run, so they are reset before
    // the next one.
    gg::SceneManager::onBuilt = nullptr;
    BattleSpeedControl::Chosen = 1;
    gg::Random::SetBaseSeed(std::nullopt);
    std::ifstream in(data / "save.dat", std::ios::binary);
    out.save.assign(std::istreambuf_iterator<char>(in), {});
    return out;
}

TEST(BattleSpeed, ThreeTimesFasterPlaysTheSameBattleInFewerShownFrames) {
    fs::path base = fs::path(::testing::TempDir()) / "gg-speed";
    SpeedRun normal = playAt(1, base / "x1");
    SpeedRun fast = playAt(3, base / "x3");
    // Guards the comparisons below: two runs that reported nothing would also be equal.
    ASSERT_EQ(normal.lines.size(), 1u);
    EXPECT_EQ(fast.lines, normal.lines);
    EXPECT_EQ(fast.money, normal.money);
    EXPECT_EQ(fast.save, normal.save);
    EXPECT_FALSE(normal.save.empty());
    // The battle itself (about half the run) shows a third as many frames.
    EXPECT_LT(fast.presented, normal.presented * 3 / 4) << normal.presented << " vs " << fast.presented;
}

}  // namespace
