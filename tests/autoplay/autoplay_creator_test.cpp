// The autoplayer at the slime creator: holding a core and a material before a battle, it walks to
// the creator, makes a slime of them, walks home and puts the new slime on the castle.
#include <gtest/gtest.h>

#include <filesystem>

#include "items/Inventories.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "records/SaveSystem.h"
#include "autoplay/Autoplay.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

namespace {

TEST(WholeGame, TheAutoplayerTurnsACoreAndAMaterialIntoASlimeAndPlacesIt) {
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    const testdir::TempDir dir{"gg-whole-game-creator"};
    GamePaths::dataDir = dir.path;
    gg::Random::SetBaseSeed(1);
    RegisterScenes();
    Autoplayer::Install(1, nullptr);
    gg::SceneManager::LoadNow(kGameScene);
    gg::HeadlessHost host;
    bool given = false;
    host.afterFrame = [&](gg::Scene& s, long) {
        if (!given) {
            // Loot of earlier battles: a fire core and a fire essence.
            auto* cores = s.Find("CoreInventory")->GetComponent<CoreInventory>();
            auto* materials = s.Find("MaterialInventory")->GetComponent<MaterialInventory>();
            cores->AddCore(*s.Find("DatabaseCore")->GetComponent<CoreInventory>()->ReturnIndexCore(6));
            gg::Record<Material> essence = MaterialInventory::DeepCopyMT(*s.Find("DatabaseMT")->GetComponent<MaterialInventory>()->ReturnIndexMaterial(32));
            materials->AddMaterial(*essence);
            given = true;
        }
        return Autoplayer::finished;
    };
    host.Run(60L * 60 * 4);
    gg::SceneManager::current()->ApplicationQuit();
    gg::SceneManager::Unload();
    gg::SceneManager::onBuilt = nullptr;
    gg::Random::SetBaseSeed(std::nullopt);

    auto saved = SaveSystem::Read(GamePaths::SaveFile());
    ASSERT_TRUE(saved.data);
    ASSERT_EQ(saved.data->NumberOfSlime, 3);
    EXPECT_EQ(saved.data->SlimeCore[2].coreID, 6) << "the new slime carries the core";
    EXPECT_FLOAT_EQ(saved.data->SlimeCore[2].Originalfire, 5 + 2) << "with the essence's bonus";
    EXPECT_NE(saved.data->SlimeStates[2].SlimePlaceIndex, -1) << "and stands on the castle";
}

}  // namespace
