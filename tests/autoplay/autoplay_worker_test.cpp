// The autoplayer's choice of the slime it keeps in the mine: the one already there stays, so a
// second slime is never sent after it, which with two slimes left none to put on the castle and
// no battle could start again.
#include <gtest/gtest.h>

#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "records/SaveSystem.h"
#include "autoplay/AutoplayWorkshop.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"
#include "tests/TempDir.h"

namespace {

TEST(WholeGame, TheSlimeInTheMineStaysTheWorkerWhenAnotherGrowsLuckier) {
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    const testdir::TempDir dir{"gg-whole-game-worker"};
    GamePaths::dataDir = dir.path;
    gg::Random::SetBaseSeed(1);
    RegisterScenes();
    gg::SceneManager::LoadNow(kGameScene);
    gg::Scene& s = *gg::SceneManager::current();
    gg::HeadlessHost host;
    host.Run(10);
    auto_moves::Standing::Reset();
    auto_moves::Standing::After(true, 1.0f, -1);  // strong enough to spare one
    gg::GameObject* parent = s.Find("SlimeParent");
    gg::GameObject* miner = parent->child(0);
    gg::GameObject* luckier = parent->child(1);
    miner->GetComponent<SlimeWork>()->WorkIndex = 1;
    luckier->GetComponent<SlimeState>()->slimeState->Level = 60;
    host.Run(2);
    ASSERT_GT(luckier->GetComponent<SlimeState>()->slimeState->LUK, miner->GetComponent<SlimeState>()->slimeState->LUK);
    EXPECT_EQ(auto_moves::PickWorker(s), miner);
    miner->GetComponent<SlimeWork>()->WorkIndex = 0;
    EXPECT_EQ(auto_moves::PickWorker(s), luckier) << "with nobody in the mine, the luckiest goes";
    auto_moves::Standing::Reset();
    gg::SceneManager::Unload();
    gg::Random::SetBaseSeed(std::nullopt);
}

}  // namespace
