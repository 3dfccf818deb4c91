// The save behaviour in the real game scene: its links, its initial save tree, and a new game
// that survives a save and a load.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "battle/ButtonStartBattle.h"
#include "battle/GateWayHP.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "platform/util/Files.h"
#include "presentation/SendingMessage.h"
#include "records/Holders.h"
#include "records/SaveButtonForExample.h"
#include "records/SaveSystem.h"
#include "scenes/Scenes.h"
#include "scenes/Statics.h"
#include "skills/SkillDatabase.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "tests/game/records/SaveTestUtil.h"

using namespace gg;

namespace {

struct RealScene {
    Scene scene;
    SaveButtonForExample* save = nullptr;
    RealScene() {
        ResetGameStatics();
        BuildGameScene(scene);  // the save behaviour comes last, linked to everything saved
        GameObject* o = scene.Find("SaveSystem");
        save = o ? o->GetComponent<SaveButtonForExample>() : nullptr;
        for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60);
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) scene.Frame(1.0f / 60);
    }
    // The texts the message pop-up is showing.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (SendingMessage* m : scene.FindAll<SendingMessage>())
            if (m->gameObject().activeSelf())
                if (Text* t = m->gameObject().GetComponentInChildren<Text>(true)) out.push_back(t->text);
        return out;
    }
    std::vector<GameObject*> slimes() const {
        std::vector<GameObject*> out;
        GameObject* parent = save->SlimeDBOB.get();
        for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->child(i));
        return out;
    }
};

struct SaveInGame : ::testing::Test {
    savetest::TempDir dir;
    void SetUp() override {
        GamePaths::assets = std::string(GG_SOURCE_DIR) + "/assets";
        GamePaths::dataDir = dir.path;
    }
    void TearDown() override {
        GamePaths::dataDir.clear();
        ResetGameStatics();
    }
};

TEST_F(SaveInGame, LinksEverySavedPartAndHoldsAnEntryForEachSlot) {
    RealScene g;
    ASSERT_NE(g.save, nullptr);
    SaveButtonForExample& s = *g.save;
    struct Link {
        const char* field;
        const Ref<GameObject>& link;
        const char* name;
    };
    const Link links[] = {
        {"MaterialInv", s.MaterialInv, "MaterialInventory"}, {"EquipmentInv", s.EquipmentInv, "EquipmentInventory"},
        {"CoreInv", s.CoreInv, "CoreInventory"},             {"OriginalEQDB", s.OriginalEQDB, "DatabaseEQ"},
        {"OriginalCoreDB", s.OriginalCoreDB, "DatabaseCore"}, {"SlimeDBOB", s.SlimeDBOB, "SlimeParent"},
        {"CasUI", s.CasUI, "SlimeCascleUI"},                 {"Skills", s.Skills, "SelectedSkill"},
        {"GateWay", s.GateWay, "GateWayMain"},               {"CasUICOPY", s.CasUICOPY, "CasUICOPY"},
    };
    for (const Link& l : links) {
        ASSERT_TRUE(l.link) << l.field;
        EXPECT_EQ(l.link->name, l.name) << l.field;
    }
    EXPECT_NE(s.SlimeDBOB->GetComponent<SlimeDB>(), nullptr);
    EXPECT_NE(s.CasUI->GetComponent<SlimeInventory>(), nullptr);
    EXPECT_NE(s.CasUICOPY->GetComponent<SlimeInventoryCopy>(), nullptr);

    const PlayerData& pd = *s.PD;
    EXPECT_GE(pd.Material.size(), size_t(s.MaterialInv->GetComponent<MaterialInventory>()->ReturnLength()));
    EXPECT_GE(pd.Equipment.size(), size_t(s.EquipmentInv->GetComponent<EquipmentInventory>()->ReturnLength()));
    EXPECT_GE(pd.Core.size(), size_t(s.CoreInv->GetComponent<CoreInventory>()->ReturnLength()));
    for (size_t n : {pd.PositionsOfSlime.size(), pd.SlimeWeapon.size(), pd.SlimeAura.size(), pd.SlimeAcc.size(),
                     pd.SlimeCore.size(), pd.SlimeStates.size(), pd.SLimeOtherStates.size()})
        EXPECT_GE(n, 30u);
    EXPECT_GE(pd.LevelOfSkills.size(), size_t(SkillDatabase::kSkillCount));
    EXPECT_GE(pd.LevelOfGates.size(), 6u);
}

TEST_F(SaveInGame, ANewGameIsSavedOnPauseAndComesBackOnTheNextStart) {
    int placed = -1;
    {
        RealScene g;
        EXPECT_EQ(PlayerInfor::Stage, 1);
        const auto s = g.slimes();
        ASSERT_EQ(s.size(), 2u);
        const Slime& second = *s[1]->GetComponent<SlimeState>()->slimeState;
        EXPECT_EQ(second.Weapon->EquipmentID, 50);
        EXPECT_EQ(second.Weapon->EqLevel, 7);
        EXPECT_EQ(second.Aura->EquipmentID, 106);
        EXPECT_EQ(s[0]->GetComponent<SlimeState>()->slimeState->UsedCore->coreID, 1);

        // The second starter goes onto castle place 7.
        auto* list = g.save->CasUICOPY->GetComponent<SlimeInventoryCopy>();
        (*list->SlimeList1)[7] = s[1];
        s[1]->GetComponent<SlimeState>()->slimeState->SlimePlaceIndex = 7;
        placed = 7;
        PlayerInfor::Money = 5555;
        g.scene.ApplicationPause(true);
    }
    ASSERT_TRUE(std::filesystem::exists(GamePaths::SaveFile()));

    RealScene g;
    EXPECT_EQ(PlayerInfor::Money, 5555);
    const auto s = g.slimes();
    ASSERT_EQ(s.size(), 2u);
    const Slime& second = *s[1]->GetComponent<SlimeState>()->slimeState;
    EXPECT_EQ(second.Weapon->EquipmentID, 50);
    EXPECT_EQ(second.Weapon->EqLevel, 7);
    EXPECT_EQ(second.SlimePlaceIndex, placed);
    EXPECT_EQ(SlimeOnPlace(g.save->CasUICOPY->GetComponent<SlimeInventoryCopy>()->SlimeList1, 7), s[1]);
}

std::optional<PlayerData> onDisk() { return SaveSystem::Load(GamePaths::SaveFile()); }

// Progress is saved as it is made: when a battle is over, and soon after lasting progress (a
// castle level, a slime, an item); money alone waits longer; a game nobody touched is not written.
TEST_F(SaveInGame, AutosavesWhenABattleEndsAndAfterLastingProgress) {
    RealScene g;
    g.run(3);
    EXPECT_FALSE(std::filesystem::exists(GamePaths::SaveFile())) << "an untouched new game is not written";

    // A battle: from its start until it is closed, nothing is saved; at its close, at once.
    ButtonStartBattle::Clickable = false;
    g.save->GateWay->GetComponent<GateWayHP>()->GateWayStat[2] = 4;
    g.run(2);
    EXPECT_FALSE(std::filesystem::exists(GamePaths::SaveFile())) << "not while the battle runs";
    PlayerInfor::Stage = 2;
    ButtonStartBattle::Clickable = true;
    g.scene.Frame(1.0f / 60);
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->StageLevel, 2);
    EXPECT_EQ(onDisk()->LevelOfGates[2].Level, 4);

    // An upgrade between battles: saved within a second.
    g.save->Skills->GetComponent<SkillDatabase>()->SkillDB[3]->SkillLevel = 2;
    g.run(1.1);
    EXPECT_EQ(onDisk()->LevelOfSkills[3].Level, 2);

    // Money alone (work, coins): only after half a minute.
    PlayerInfor::Money += 500;
    g.run(5);
    EXPECT_NE(onDisk()->Money, PlayerInfor::Money);
    g.run(SaveButtonForExample::kMoneyOnlySave);
    EXPECT_EQ(onDisk()->Money, PlayerInfor::Money);
}

// A save that fails says so in the game, once per reason, and leaves the reason for the exit.
TEST_F(SaveInGame, AFailedSaveIsShownInTheGame) {
    RealScene g;
    const std::filesystem::path blocker = dir.path / "blocker";
    std::ofstream(blocker) << "a file where the data folder should be";
    GamePaths::dataDir = blocker / "data";
    g.scene.ApplicationPause(true);
    EXPECT_NE(SaveButtonForExample::LastSaveError.find((blocker / "data" / "save.dat").string()), std::string::npos)
        << SaveButtonForExample::LastSaveError;
    g.scene.Frame(1.0f / 60);
    EXPECT_EQ(g.shown(), std::vector<std::string>{"Progress could not be saved: a file stands where a folder should be."});
    g.scene.ApplicationPause(true);
    g.scene.Frame(1.0f / 60);
    EXPECT_EQ(g.shown().size(), 1u) << "the same reason is not repeated";

    GamePaths::dataDir = dir.path;
    g.scene.ApplicationQuit();
    EXPECT_EQ(SaveButtonForExample::LastSaveError, "") << "a good save clears it";
}

// A host whose files live elsewhere (a browser's storage) copies them out when told: after each
// save written, and not after one that failed.
TEST_F(SaveInGame, EverySaveWrittenIsToldToTheHost) {
    int told = 0;
    gg::SetFilesChangedHook([&] { ++told; });
    struct Unhook {
        ~Unhook() { gg::SetFilesChangedHook({}); }
    } unhook;
    RealScene g;
    const int atStart = told;
    g.scene.ApplicationPause(true);
    EXPECT_EQ(told, atStart + 1);
    const std::filesystem::path blocker = dir.path / "blocker";
    std::ofstream(blocker) << "a file where the data folder should be";
    GamePaths::dataDir = blocker / "data";
    g.scene.ApplicationPause(true);
    EXPECT_EQ(told, atStart + 1) << "a failed save is not copied out";
    GamePaths::dataDir = dir.path;
}

// Stopped before its first frame (a signal during start-up), the game has loaded nothing yet:
// its quit must not write the scene's initial tree over the player's save.
TEST_F(SaveInGame, AQuitBeforeTheLoadLeavesTheSaveAlone) {
    PlayerData d;
    d.StageLevel = 12;
    ASSERT_TRUE(SaveSystem::Save(d, GamePaths::SaveFile()));
    {
        Scene scene;
        BuildGameScene(scene);
        scene.ApplicationQuit();
    }
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->StageLevel, 12);
}

}  // namespace
