// A well-formed save holding values no play reaches: the game brings them into range as it loads
// or imports the save, says what it changed, and a save it wrote itself comes back unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "battle/GateWayHP.h"
#include "items/Inventories.h"
#include "records/Records.h"
#include "records/SaveButtonForExample.h"
#include "records/SaveMending.h"
#include "records/SaveSystem.h"
#include "scenes/ItemsBuilder.h"
#include "skills/SkillDatabase.h"
#include "tests/game/GameScene.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Everything logged after the scene is up is collected in log, so a test can check what was said
// as well as what was changed. The sink captures this, so TearDown removes it before the fixture
// goes away.
struct SaveMending : gametest::GameScene {
    std::vector<std::string> log;
    void SetUp() override {
        GameScene::SetUp();
        SetLogSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override {
        SetLogSink(nullptr);
        GameScene::TearDown();
    }
    void saveNow() { ASSERT_TRUE(find("SaveSystem")->GetComponent<SaveButtonForExample>()->OnClickSaveButton()); }
    // A file that cannot be opened gives an empty vector, not an error, so a test that compares
    // bytes has to make sure separately that the file exists.
    static std::vector<std::uint8_t> bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static PlayerData read(const fs::path& p) { return SaveSystem::Decode(bytesOf(p)); }
    // Walks the canvas children from last to first and returns the text of the last active
    // Message, or an empty string when none is active.
    std::string shownMessage() const {
        GameObject* canvas = find("Canvas");
        for (int i = canvas->childCount() - 1; i >= 0; --i)
            if (GameObject* m = canvas->child(i); m->name == "Message" && m->activeSelf()) return m->GetComponentInChildren<Text>(true)->text;
        return "";
    }
    template <class T>
    T* on(const char* name) const {
        return find(name)->GetComponent<T>();
    }
    // The game's own save with a value out of every range the game keeps, written by its writer.
    PlayerData hostile() {
        saveNow();
        // Starting from a save the game has just written means the lists already have entries that
        // can be overwritten by index.
        PlayerData d = read(GamePaths::SaveFile());
        d.StageLevel = -7;
        d.Money = std::numeric_limits<std::int64_t>::min();
        d.Dia = -5;
        // Slot 0 pairs an unknown id with a plausible count and slot 1 a plausible id with a
        // negative count, so the rule for ids and the rule for counts are tried apart.
        d.Material[0] = {kIntMax, 3};
        d.Material[1] = {5, -40};
        d.Equipment[0].EquipmentID = kIntMax;
        // The first slime's weapon has an id the catalogue holds, so only the level set on the
        // next line is out of range and the item itself must survive the mending.
        d.Equipment[1] = d.SlimeWeapon[0];
        d.Equipment[1].EqLevel = -2;
        d.Core[0].coreID = kIntMax;
        d.SlimeStates[0].Level = kIntMax;
        d.SlimeStates[0].MovementSpeed = kNaN;
        d.SlimeStates[1].Level = -1;
        d.SlimeCore[1].corePower = std::numeric_limits<float>::infinity();
        d.PositionsOfSlime[0].x = kNaN;
        d.LevelOfSkills[0].Level = 1000;
        d.LevelOfGates[0].Level = -3;
        return d;
    }
};

TEST_F(SaveMending, OutOfRangeValuesAreBroughtIntoRangeOnLoadAndSaid) {
    const PlayerData d = hostile();
    ASSERT_TRUE(SaveSystem::Save(d, GamePaths::SaveFile()));
    reload();
    frames(2);
    EXPECT_EQ(shownMessage(), "") << "the scene is still fading in from black";
    EXPECT_EQ(PlayerInfor::Money, 0);
    EXPECT_EQ(PlayerInfor::Diamond, 0);
    EXPECT_EQ(PlayerInfor::Stage, -7) << "the shop's stage goods can take the stage below 1";
    auto* mats = on<MaterialInventory>("MaterialInventory");
    EXPECT_EQ(mats->materials[0]->materialID, 0) << "an unknown material is an empty slot";
    EXPECT_EQ(mats->materials[1]->Amount, 0);
    auto* eqs = on<EquipmentInventory>("EquipmentInventory");
    EXPECT_EQ(eqs->eqs[0]->EquipmentID, 0);
    EXPECT_EQ(eqs->eqs[1]->EquipmentID, d.SlimeWeapon[0].EquipmentID);
    EXPECT_EQ(eqs->eqs[1]->EqLevel, 0);
    EXPECT_EQ(on<CoreInventory>("CoreInventory")->cores[0]->coreID, 0);
    GameObject* slimes = find("SlimeParent");
    const Slime& first = *slimes->child(0)->GetComponent<SlimeState>()->slimeState;
    // A level goes to the nearer end of its range: the largest int becomes 250 here, and -1
    // becomes 1 for the second slime. In the same way skill level 1000 becomes 50 and castle level
    // -3 becomes 1.
    EXPECT_EQ(first.Level, 250);
    EXPECT_TRUE(std::isfinite(first.MovementSpeed));
    EXPECT_TRUE(std::isfinite(slimes->child(0)->position().x));
    EXPECT_EQ(slimes->child(1)->GetComponent<SlimeState>()->slimeState->Level, 1);
    EXPECT_EQ(on<SkillDatabase>("SelectedSkill")->SkillDB[0]->SkillLevel, 50);
    EXPECT_EQ(on<GateWayHP>("GateWayMain")->GateWayStat[0], 1);
    seconds(1);

    // The tallies add up from hostile(): the levels are one equipment, two slimes, one skill and
    // one castle level; the count is the -40 of a material; the numbers are a speed, a core power
    // and a position; the items are one material, one piece of equipment and one core. StageLevel
    // is absent because -7 is allowed.
    const std::string said =
        "money -9223372036854775808 to 0; diamonds -5 to 0; 5 levels brought within range; 1 count out of range to 0; "
        "3 values that were not numbers to 0; 3 items no catalogue holds emptied";
    EXPECT_EQ(shownMessage(), "Save mended, out of range: money, diamonds, 5 levels, 1 count, 3 numbers and 3 unknown items.");
    // Stays empty when no file name matches, which the assertion after the loop turns into a
    // failure before the path is used.
    fs::path kept;
    for (const auto& e : fs::directory_iterator(GamePaths::dataDir))
        if (e.path().filename().string().starts_with("save.dat.before-mending-")) kept = e.path();
    ASSERT_FALSE(kept.empty()) << "the file as it was is kept";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Save file " + GamePaths::SaveFile().string() + " mended: " + said + "; the file as it was is kept as " + kept.string());

    // Loading mends the values in memory only. The file at the save path still holds the hostile
    // bytes here, so they have to be read before the first saveNow() replaces them.
    const std::vector<std::uint8_t> original = bytesOf(GamePaths::SaveFile());
    saveNow();
    saveNow();
    EXPECT_TRUE(bytesOf(kept) == original) << "two saves later the hostile file is still there";
    const PlayerData back = read(GamePaths::SaveFile());
    EXPECT_EQ(back.Money, 0);
    EXPECT_EQ(back.Dia, 0);
    EXPECT_EQ(back.StageLevel, -7);
}

TEST_F(SaveMending, AnImportIsMendedByTheSameRulesAndSaysSo) {
    const fs::path file = dir.path / "hostile.dat", to = dir.path / "other" / "save.dat";
    ASSERT_TRUE(SaveSystem::Save(hostile(), file));
    std::ostringstream out, err;
    // Mending does not make the import fail: it returns 0 and puts its report, naming the source
    // file, on the error stream.
    ASSERT_EQ(ImportSave(file, to, out, err, CatalogueBounds()), 0) << err.str();
    EXPECT_EQ(err.str(), "goo-garrison: " + file.string() +
                             " mended on import: money -9223372036854775808 to 0; diamonds -5 to 0; 5 levels brought within range; "
                             "1 count out of range to 0; 3 values that were not numbers to 0; 3 items no catalogue holds emptied\n");
    // Unlike a load, the import writes the mended values at once, so they are read straight from
    // the target file.
    const PlayerData d = read(to);
    EXPECT_EQ(d.Money, 0);
    EXPECT_EQ(d.Dia, 0);
    EXPECT_EQ(d.StageLevel, -7);
    EXPECT_EQ(d.Material[0].MaterialID, 0);
    EXPECT_EQ(d.SlimeStates[0].Level, 250);
    EXPECT_EQ(d.LevelOfGates[0].Level, 1);
}

// Every kind of item, levels, money and diamonds as play leaves them: nothing to mend, and the
// mended save is the same bytes.
TEST_F(SaveMending, ASaveTheGameWroteItselfComesBackUnchanged) {
    auto* mats = on<MaterialInventory>("MaterialInventory");
    auto* eqs = on<EquipmentInventory>("EquipmentInventory");
    auto* cores = on<CoreInventory>("CoreInventory");
    auto* mtDb = on<MaterialInventory>("DatabaseMT");
    auto* eqDb = on<EquipmentInventory>("DatabaseEQ");
    auto* coreDb = on<CoreInventory>("DatabaseCore");
    // Id 0 marks an empty slot, so the walk starts at 1. An index whose record does not carry its
    // own id is a gap in the catalogue and uses up no inventory slot.
    for (int id = 1, slot = 0; id < int(mtDb->materials.size()) && slot < 40; ++id)
        if (mtDb->materials[size_t(id)]->materialID == id) {
            // The amount is set on a local copy so that the catalogue's record stays as it is.
            Material m = *mtDb->materials[size_t(id)];
            m.Amount = 1000 * id;
            mats->materials[size_t(slot++)] = MaterialInventory::DeepCopyMT(m);
        }
    for (int id = 1, slot = 0; id < int(eqDb->eqs.size()) && slot < 40; ++id)
        if (eqDb->eqs[size_t(id)]->EquipmentID == id) {
            eqs->eqs[size_t(slot)] = EquipmentInventory::DeepCopyEQ(*eqDb->eqs[size_t(id)]);
            // The slot moves on only here, after both the copy and its level have gone into the
            // same place. Levels run from 0 to 14, so id 16 gets level 1.
            eqs->eqs[size_t(slot++)]->EqLevel = id % 15;
        }
    for (int id = 1, slot = 0; id < int(coreDb->cores.size()) && slot < 30; ++id)
        if (coreDb->cores[size_t(id)]->coreID == id) {
            cores->cores[size_t(slot)] = CoreInventory::DeepCopyCore(*coreDb->cores[size_t(id)]);
            cores->cores[size_t(slot++)]->coreLevel = id % 12;
        }
    // 250 is the highest level the mending leaves alone, as 50 is for the skills below, so this
    // also checks that the upper ends belong to the range.
    find("SlimeParent")->child(0)->GetComponent<SlimeState>()->slimeState->Level = 250;
    for (Skill* s : on<SkillDatabase>("SelectedSkill")->SkillDB) s->SkillLevel = 50;
    PlayerInfor::Money = 99999999999999999;
    PlayerInfor::Diamond = 9999999;
    PlayerInfor::Stage = -3;
    frames(3);  // the catalogues' display fields and every derived value settle
    saveNow();
    const std::vector<std::uint8_t> bytes = bytesOf(GamePaths::SaveFile());
    PlayerData d = SaveSystem::Decode(bytes);
    const SaveBounds bounds = SaveBounds::Of(&mtDb->materials, &eqDb->eqs, &coreDb->cores);
    EXPECT_TRUE(MendSave(d, bounds).empty());
    // An empty report alone would not reveal a value changed without being mentioned; comparing
    // the encoded bytes does.
    EXPECT_TRUE(SaveSystem::Encode(d) == bytes) << "the mended save is not the same bytes";
    reload();
    // Long enough for the fade to end, so an empty message means that nothing was said, not that
    // it is still held back.
    seconds(1.2);
    EXPECT_EQ(shownMessage(), "");
    EXPECT_EQ(PlayerInfor::Money, 99999999999999999);
}

}  // namespace
