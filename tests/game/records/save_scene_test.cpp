/*
 * Checks saving and loading on a small scene built by hand, with catalogues whose contents follow
 * simple formulas. Building a SaveWorld also runs two frames, in which the file at the save path
 * is loaded or a new game is set up. A typical test fills one world with play(), saves it by
 * button, pause or quit, lets it go out of scope and builds a second world that must read the same
 * values back. Money, stage and other standing live in statics that outlast a world, so they are
 * reset between worlds and only the file can carry them over. The fixture must therefore point the
 * game at its temporary directory before a world is built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "battle/GateWayHP.h"
#include "items/Inventories.h"
#include "items/ItemRefactorizing.h"
#include "platform/core/Graphics.h"
#include "presentation/SendingMessage.h"
#include "records/Holders.h"
#include "records/SaveButtonForExample.h"
#include "records/SaveSystem.h"
#include "scenes/Scenes.h"
#include "skills/SkillDatabase.h"
#include "slimes/SlimeInventory.h"
#include "slimes/SlimeState.h"
#include "slimes/SlimeWork.h"
#include "tests/game/records/SaveTestUtil.h"

using namespace gg;
namespace fs = std::filesystem;

namespace {

// One frame at 60 frames a second; waits in this file are counted in these steps.
constexpr float kFrame = 1.0f / 60;

// Each call makes a new asset, even for a name used before.
Sprite picture(const std::string& name) {
    auto s = std::make_shared<SpriteAsset>();
    s->name = name;
    return s;
}

// These values are not owned by a scene, so without this a second world could seem to have loaded
// what the first one merely left behind.
void resetStatics() {
    PlayerInfor::Reset();
    SlimeDB::ResetStatics();
    SkillDatabase::ResetStatics();
}

// The scene parts the save touches, as the game builds them: inventories and catalogues, the
// slime parent with its template and two starters, the castle place list under both names, the
// skills, the castle and the message template under "Canvas".
struct SaveWorld {
    // The raw pointers below refer to objects inside this scene and are valid only as long as it
    // is.
    Scene scene;
    MaterialInventory* materials = nullptr;
    EquipmentInventory* equipment = nullptr;
    CoreInventory* cores = nullptr;
    EquipmentInventory* eqCatalogue = nullptr;
    CoreInventory* coreCatalogue = nullptr;
    GameObject* slimeParent = nullptr;
    GameObject* slimeTemplate = nullptr;
    SlimeInventoryCopy* places = nullptr;
    SlimeInventory* placesPanel = nullptr;
    SkillDatabase* skills = nullptr;
    GateWayHP* castle = nullptr;
    GameObject* canvas = nullptr;
    SaveButtonForExample* save = nullptr;
    Sprite templatePicture = picture("template slime");

    // A null parent makes a template, which does not appear among the children of slimeParent;
    // otherwise the slime becomes a child of the given object. Either way it gets the full number
    // of child objects, since game code reaches them by index.
    static GameObject* makeSlime(Scene& s, GameObject* parent, const Slime& rec, Sprite pic) {
        GameObject* o = parent ? s.CreateObject("Slime", parent) : s.CreateTemplate("Slime");
        auto* st = o->AddComponent<SlimeState>();
        st->slimeState = Record<Slime>::Copy(rec);
        st->slimeState->SlimeSprite = std::move(pic);
        o->AddComponent<SlimeWork>();
        for (int i = 0; i < SlimeChildren::Count; ++i) s.CreateObject("Child" + std::to_string(i), o);
        return o;
    }

    SaveWorld() {
        resetStatics();
        Scene& s = scene;
        canvas = s.CreateObject("Canvas");
        GameObject* msg = s.CreateObject("Message", canvas);
        msg->AddComponent<SendingMessage>();
        s.CreateObject("Text", msg)->AddComponent<Text>();
        // The template message stays inactive, so shownMessages() does not count it and a new
        // world starts with nothing shown.
        msg->SetActive(false);

        GameObject* db = s.CreateObject("Database");
        eqCatalogue = s.CreateObject("DatabaseEQ", db)->AddComponent<EquipmentInventory>();
        // A capacity of 110 gives indexes 0 to 109. Index 0 is left as the empty item and every
        // other record sits at the index equal to its id, which lets the tests look records up by
        // id.
        eqCatalogue->SetCapacity(110);
        for (int id = 1; id < 110; ++id) {
            Equipment& e = *eqCatalogue->eqs[size_t(id)];
            e.EquipmentID = id;
            e.EquipmentName = "Item " + std::to_string(id);
            // Ids 1 to 99 are weapons and 100 to 109 auras; addSlime() relies on this split when
            // it picks items by formula.
            e.typeOfEQ = id >= 100 ? "Aura" : "Weapon";
            e.PhysicalAttackOrigin = float(id);
            e.EquipmentImage = picture("equipment " + std::to_string(id));
        }
        coreCatalogue = s.CreateObject("DatabaseCore", db)->AddComponent<CoreInventory>();
        coreCatalogue->SetCapacity(12);
        for (int id = 1; id < 12; ++id) {
            Core& c = *coreCatalogue->cores[size_t(id)];
            c.coreID = id;
            c.coreName = "Core " + std::to_string(id);
            // A different power for each id, such as 30 for core 3, makes a mixed-up core visible
            // in its numbers.
            c.OriginalcorePower = 10.0f * float(id);
            c.itemImage = picture("core " + std::to_string(id));
        }
        materials = s.CreateObject("MaterialInventory")->AddComponent<MaterialInventory>();
        materials->SetCapacity(40);
        equipment = s.CreateObject("EquipmentInventory")->AddComponent<EquipmentInventory>();
        equipment->SetCapacity(40);
        cores = s.CreateObject("CoreInventory")->AddComponent<CoreInventory>();
        cores->SetCapacity(30);

        slimeParent = s.CreateObject("SlimeParent");
        auto* sdb = slimeParent->AddComponent<SlimeDB>();
        Slime blank;
        blank.SlimeName = "Blank";
        // Slimes made by addSlime() are instances of this template. Its picture differs from the
        // starters' one, so a test can tell where a loaded slime's picture came from.
        slimeTemplate = makeSlime(s, nullptr, blank, templatePicture);
        sdb->InstantSlime = slimeTemplate;
        for (int i = 0; i < 2; ++i) {
            Slime starter;
            starter.SlimeName = "Starter " + std::to_string(i);
            makeSlime(s, slimeParent, starter, picture("starter"));
        }

        GameObject* panel = s.CreateObject("SlimeCascleUI");
        placesPanel = panel->AddComponent<SlimeInventory>();
        places = s.CreateObject("CasUICOPY")->AddComponent<SlimeInventoryCopy>();
        places->SlimeINVORI = placesPanel;
        // Both components now refer to one place list, so a slime entered through SlimeList1 is
        // also seen through SlimeList. The round-trip test checks both names after a load.
        placesPanel->SlimeList = places->SlimeList1;

        skills = s.CreateObject("SelectedSkill")->AddComponent<SkillDatabase>();
        castle = s.CreateObject("GateWayMain")->AddComponent<GateWayHP>();

        GameObject* o = s.CreateObject("SaveSystem");
        save = o->AddComponent<SaveButtonForExample>();
        // The save button's references are looked up by name, so the objects have to be created
        // under exactly these names before this point.
        save->MaterialInv = s.Find("MaterialInventory");
        save->EquipmentInv = s.Find("EquipmentInventory");
        save->CoreInv = s.Find("CoreInventory");
        save->OriginalEQDB = s.Find("DatabaseEQ");
        save->OriginalCoreDB = s.Find("DatabaseCore");
        save->SlimeDBOB = slimeParent;
        save->CasUI = panel;
        save->Skills = s.Find("SelectedSkill");
        save->GateWay = s.Find("GateWayMain");
        save->CasUICOPY = s.Find("CasUICOPY");
        // Has to come before the first frame, because that frame loads. The sizes agree with the
        // rest of the world: 40 material and 40 equipment slots, 30 cores, 30 slime entries, 7
        // skills and 6 castle levels.
        save->PD->EnsureSizes(40, 40, 30, 30, 7, 6);
        scene.Frame(kFrame);  // loads, or sets up a new game
        scene.Frame(kFrame);  // starters replaced by saved slimes are gone
    }

    // Returns a snapshot in child order, so a caller can destroy slimes while going through it.
    std::vector<GameObject*> slimes() const {
        std::vector<GameObject*> out;
        for (int i = 0; i < slimeParent->childCount(); ++i) out.push_back(slimeParent->child(i));
        return out;
    }
    static Slime& rec(GameObject* slime) { return *slime->GetComponent<SlimeState>()->slimeState; }

    // Derives everything from the level so that a test can work out the expected values again.
    // Level 12 gives weapon 13 at level 1, aura 103, core 2 at level 2, an equipped aura and work
    // index 0.
    GameObject* addSlime(int level, int place, Vec3 at) {
        GameObject* o = scene.Instantiate(*slimeTemplate, at, 0, slimeParent);
        Slime& r = rec(o);
        r.SlimeName = "Slime L" + std::to_string(level);
        r.SlimeRank = "B";
        r.Level = level;
        r.SlimePlaceIndex = place;
        r.Weapon = EquipmentInventory::DeepCopyEQ(*eqCatalogue->eqs[size_t(1 + level % 90)]);
        r.Weapon->EqLevel = level % 11;
        r.Accessory = Record<Equipment>();
        r.Aura = EquipmentInventory::DeepCopyEQ(*eqCatalogue->eqs[100 + size_t(level % 9)]);
        r.UsedCore = CoreInventory::DeepCopyCore(*coreCatalogue->cores[size_t(1 + level % 11)]);
        r.UsedCore->coreLevel = level % 5;
        o->GetComponent<SlimeState>()->AuraIndex = 100 + level % 9;
        o->GetComponent<SlimeState>()->AuraEquipped = level % 2 == 0;
        o->GetComponent<SlimeWork>()->WorkIndex = level % 3;
        // The place is stored twice, in the slime's record and in the castle list, and the two
        // have to agree. A place of -1 means the field and has no list entry.
        if (place >= 0) (*places->SlimeList1)[size_t(place)] = o;
        return o;
    }

    // A played game: standing, inventories, castle and skill levels, and `count` slimes (the
    // one of level 5 on place 7, the others in the field).
    void play(int count) {
        for (GameObject* s : slimes()) scene.Destroy(s);
        // Destroyed slimes leave with the next frame; running it now means that slimes() lists
        // only the ones added below.
        scene.Frame(kFrame);
        // Too large for 32 bits, so a save that cut the amount short would show.
        PlayerInfor::Money = 123456789012LL;
        PlayerInfor::Diamond = 321;
        PlayerInfor::Stage = 42;
        // Fills every third slot and leaves gaps, so that empty slots have to survive as well.
        // Slot 3, for instance, holds material 4 with an amount of 31.
        for (int i = 0; i < 40; i += 3) {
            materials->materials[size_t(i)]->materialID = 1 + i;
            materials->materials[size_t(i)]->Amount = 10 * i + 1;
        }
        // Slot i takes catalogue item i + 2 at level i % 7, so slot 8 holds item 10 at level 1,
        // which the round-trip test looks for.
        for (int i = 0; i < 40; i += 4) {
            *equipment->eqs[size_t(i)] = *EquipmentInventory::DeepCopyEQ(*eqCatalogue->eqs[size_t(i + 2)]);
            equipment->eqs[size_t(i)]->EqLevel = i % 7;
            equipment->eqs[size_t(i)]->IsThisDesc = false;
        }
        // Slot 10 gets core 1 + 10 % 11 = 11, the last one in the catalogue.
        for (int i = 0; i < 30; i += 5) *cores->cores[size_t(i)] = *CoreInventory::DeepCopyCore(*coreCatalogue->cores[size_t(1 + i % 11)]);
        castle->GateWayStat = {3, 1, 4, 1, 5, 9};
        for (size_t i = 0; i < skills->SkillDB.size(); ++i) skills->SkillDB[i]->SkillLevel = int(i) * 2 + 1;
        // The coordinates are whole multiples of a quarter, which a float holds exactly, so the
        // positions can later be compared for equality.
        for (int i = 0; i < count; ++i) addSlime(i + 1, i == 4 ? 7 : -1, Vec3{float(i) - 5.5f, -3.5f + 0.25f * float(i), 10});
        for (int f = 0; f < 3; ++f) scene.Frame(kFrame);  // derived statistics settle
    }

    // What the load tells shows once the scene has faded in from black.
    void waitForNotices() {
        // 66 frames are 1.1 seconds of game time.
        for (int f = 0; f < 66; ++f) scene.Frame(kFrame);
    }
    // Collects the texts of the active canvas children in child order; objects without a Text are
    // passed over.
    std::vector<std::string> shownMessages() const {
        std::vector<std::string> out;
        for (int i = 0; i < canvas->childCount(); ++i)
            if (GameObject* c = canvas->child(i); c->activeSelf())
                if (auto* t = c->GetComponentInChildren<Text>(true)) out.push_back(t->text);
        return out;
    }
};

// Holds the temporary directory and the log for one test. It builds no world itself, so a test can
// first put a file of its own at the save path.
struct SaveGame : ::testing::Test {
    savetest::TempDir dir;
    fs::path file;
    std::vector<std::string> log;

    void SetUp() override {
        // The directory is set first because the save path on the next line is asked for only once
        // and then kept.
        GamePaths::dataDir = dir.path / "data";
        file = GamePaths::SaveFile();
        SetLogSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override {
        SetLogSink(nullptr);
        GamePaths::dataDir.clear();
        resetStatics();
    }
    // Decodes the file without a scene, so a test can tell what was written from what loading
    // makes of it.
    PlayerData onDisk() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return SaveSystem::Decode(b);
    }
};

TEST_F(SaveGame, SaveThenLoadReproducesTheGame) {
    // Taken from the first world in the form the save uses, because the slimes themselves are
    // destroyed with that world at the end of the block.
    std::vector<SlimeStateModified> before;
    {
        SaveWorld a;
        a.play(12);
        // Pausing is what writes the file here; the save button is not used.
        a.scene.ApplicationPause(true);
        for (GameObject* s : a.slimes()) before.push_back(SaveButtonForExample::SlimeSetM(SaveWorld::rec(s)));
    }
    // Kept in memory because the quit at the end of the test overwrites the file it is compared
    // with.
    const PlayerData saved = onDisk();
    resetStatics();

    SaveWorld b;
    EXPECT_EQ(PlayerInfor::Money, 123456789012LL);
    EXPECT_EQ(PlayerInfor::Diamond, 321);
    EXPECT_EQ(PlayerInfor::Stage, 42);
    EXPECT_EQ(b.castle->GateWayStat, (std::vector<int>{3, 1, 4, 1, 5, 9}));
    for (size_t i = 0; i < b.skills->SkillDB.size(); ++i) EXPECT_EQ(b.skills->SkillDB[i]->SkillLevel, int(i) * 2 + 1) << "skill " << i;
    for (int i = 0; i < 40; ++i) {
        const Material& m = *b.materials->materials[size_t(i)];
        // The same formula as in play(): slots divisible by three hold id 1 + i, the others must
        // come back empty.
        EXPECT_EQ(m.materialID, i % 3 == 0 ? 1 + i : 0) << "material slot " << i;
        EXPECT_EQ(m.Amount, i % 3 == 0 ? 10 * i + 1 : 0) << "material slot " << i;
    }
    const Equipment& eq = *b.equipment->eqs[8];
    EXPECT_EQ(eq.EquipmentID, 10);
    EXPECT_EQ(eq.EqLevel, 1);
    EXPECT_EQ(eq.EquipmentName, "Item 10");
    EXPECT_EQ(eq.EquipmentImage, b.eqCatalogue->eqs[10]->EquipmentImage) << "pictures come from the catalogue";
    EXPECT_EQ(b.equipment->eqs[9]->EquipmentID, 0);
    EXPECT_EQ(b.cores->cores[10]->coreID, 11);
    EXPECT_EQ(b.cores->cores[10]->itemImage, b.coreCatalogue->cores[11]->itemImage);

    const std::vector<GameObject*> slimes = b.slimes();
    ASSERT_EQ(slimes.size(), 12u) << "the two starters made way for the twelve saved slimes";
    for (size_t i = 0; i < slimes.size(); ++i) {
        SCOPED_TRACE("slime " + std::to_string(i));
        const Slime& r = SaveWorld::rec(slimes[i]);
        EXPECT_EQ(r.Level, int(i) + 1);
        EXPECT_EQ(r.SlimeName, before[i].SlimeName);
        EXPECT_EQ(r.SlimeSprite, b.templatePicture) << "the picture is the template's";
        // Slime i was made with level i + 1, so the formulas of addSlime() are applied to i + 1.
        // The last one, i = 11, has weapon 13.
        EXPECT_EQ(r.Weapon->EquipmentID, 1 + (int(i) + 1) % 90);
        EXPECT_EQ(r.Weapon->EqLevel, (int(i) + 1) % 11);
        EXPECT_EQ(r.Weapon->EquipmentImage, b.eqCatalogue->eqs[size_t(r.Weapon->EquipmentID)]->EquipmentImage);
        EXPECT_EQ(r.Aura->EquipmentID, 100 + (int(i) + 1) % 9);
        EXPECT_EQ(r.Accessory->EquipmentID, 0);
        EXPECT_EQ(r.UsedCore->coreID, 1 + (int(i) + 1) % 11);
        EXPECT_EQ(r.UsedCore->itemImage, b.coreCatalogue->cores[size_t(r.UsedCore->coreID)]->itemImage);
        EXPECT_EQ(slimes[i]->position(), (Vec3{float(i) - 5.5f, -3.5f + 0.25f * float(i), 10}));
        EXPECT_EQ(slimes[i]->localScale(), (Vec3{0.5f, 0.5f, 1}));
        EXPECT_FALSE(slimes[i]->child(0)->activeSelf());
        EXPECT_EQ(slimes[i]->GetComponent<SlimeWork>()->WorkIndex, (int(i) + 1) % 3);
        EXPECT_EQ(slimes[i]->GetComponent<SlimeState>()->AuraIndex, saved.SLimeOtherStates[i].AuraIndex);
        EXPECT_EQ(r.SlimePlaceIndex, i == 4 ? 7 : -1);
    }
    // Goes through every place, not just 7, so a slime entered twice or on a wrong place is
    // noticed too.
    for (int p = 0; p < CastlePlaceCount; ++p) {
        EXPECT_EQ(SlimeOnPlace(b.places->SlimeList1, p), p == 7 ? slimes[4] : nullptr) << "place " << p;
        EXPECT_EQ(SlimeOnPlace(b.placesPanel->SlimeList, p), p == 7 ? slimes[4] : nullptr) << "place " << p;
    }

    // Saving the loaded game writes the same tree again.
    b.scene.ApplicationQuit();
    savetest::SameSave(saved, onDisk());
}

TEST_F(SaveGame, DeletedSlimesShrinkTheCountAndLeaveStaleEntriesUnread) {
    {
        SaveWorld a;
        a.play(12);
        a.save->OnClickSaveButton();
        const std::vector<GameObject*> s = a.slimes();
        // Removes the slimes at indexes 2 to 6, which have levels 3 to 7. They are still in the
        // scene at the next save, as no frame runs in between.
        for (int i = 2; i < 7; ++i) a.scene.Destroy(s[size_t(i)]);
        a.save->OnClickSaveButton();  // in the same frame: the deleted ones are on their way out
    }
    const PlayerData d = onDisk();
    EXPECT_EQ(d.NumberOfSlime, 7);
    ASSERT_EQ(d.SlimeStates.size(), 30u);
    // The seven survivors move up to entries 0 to 6. Entries 7 to 11 still hold levels 8 to 12
    // from the first save, where entry i had level i + 1, so only NumberOfSlime tells a reader
    // where the roster ends.
    const int levels[] = {1, 2, 8, 9, 10, 11, 12, 8, 9, 10, 11, 12};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(d.SlimeStates[size_t(i)].Level, levels[i]) << "entry " << i << " (7..11 keep the old save's)";
    resetStatics();

    SaveWorld b;
    // Seven slimes and not twelve: the load stops at the count and ignores the old entries behind
    // it.
    ASSERT_EQ(b.slimes().size(), 7u);
    EXPECT_EQ(SaveWorld::rec(b.slimes()[6]).Level, 12);
}

TEST_F(SaveGame, LoadingAgainReplacesTheRosterInsteadOfAddingToIt) {
    {
        SaveWorld a;
        a.play(6);
        a.save->OnClickSaveButton();
    }
    resetStatics();
    SaveWorld b;
    // The world has already loaded once while it was built, so this is a second load on top of a
    // full roster. The frame after it lets the replaced slimes go.
    b.save->OnClickLoadButton();
    b.scene.Frame(kFrame);
    const auto slimes = b.slimes();
    ASSERT_EQ(slimes.size(), 6u);
    EXPECT_EQ(SlimeOnPlace(b.places->SlimeList1, 7), slimes[4]) << "the place holds the re-created slime";
}

TEST_F(SaveGame, WithoutAFileANewGameStarts) {
    SaveWorld w;
    // The text after << is evaluated only when the check fails, and then log has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.empty()) << "a new game is no fault: " << log.front();
    EXPECT_EQ(PlayerInfor::Stage, 1);
    EXPECT_EQ(PlayerInfor::Money, 0);
    EXPECT_EQ(PlayerInfor::Diamond, 0);
    EXPECT_EQ(w.castle->GateWayStat, std::vector<int>(6, 1));
    std::vector<int> levels;
    for (Skill* s : w.skills->SkillDB) levels.push_back(s->SkillLevel);
    // Only the first skill starts out learned.
    EXPECT_EQ(levels, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));

    const std::vector<GameObject*> s = w.slimes();
    ASSERT_EQ(s.size(), 2u);
    const Slime& first = SaveWorld::rec(s[0]);
    const Slime& second = SaveWorld::rec(s[1]);
    EXPECT_EQ(first.SlimeName, "Starter 0");
    EXPECT_EQ(first.UsedCore->coreID, 1);
    EXPECT_EQ(second.UsedCore->coreID, 1);
    EXPECT_NE(first.UsedCore, second.UsedCore) << "each starter has its own core";
    EXPECT_NE(first.UsedCore, w.coreCatalogue->cores[1]) << "a copy, not the catalogue's record";
    // The expected power is worked out on a local copy, so the catalogue's record is not touched
    // by the calculation.
    Core core = *w.coreCatalogue->cores[1];
    EXPECT_EQ(first.UsedCore->corePower, ItemRefactorizing::ChangingCore(core).corePower) << "the core is re-derived";
    EXPECT_EQ(first.Weapon->EquipmentID, 1);
    EXPECT_EQ(second.Weapon->EquipmentID, 50);
    EXPECT_EQ(second.Weapon->EqLevel, 7);
    Equipment weapon = *w.eqCatalogue->eqs[50];
    weapon.EqLevel = 7;
    EXPECT_EQ(second.Weapon->PhysicalAttack, ItemRefactorizing::ChaningEQ(weapon).PhysicalAttack) << "re-derived at level 7";
    // Makes sure the check before it means something: if level 7 gave the same attack as the
    // catalogue's record, a missing re-derivation would go unnoticed.
    EXPECT_NE(second.Weapon->PhysicalAttack, w.eqCatalogue->eqs[50]->PhysicalAttack);
    EXPECT_EQ(second.Aura->EquipmentID, 106);
    EXPECT_FALSE(fs::exists(file)) << "a new game is written at the next save only";
}

TEST_F(SaveGame, AnUnreadableFileIsKeptAsideAndANewGameStarts) {
    // Opening a file for writing does not create its directory, and no save has made it yet.
    fs::create_directories(file.parent_path());
    const std::string junk = "not a save at all";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the world tries to load it.
    std::ofstream(file, std::ios::binary) << junk;

    SaveWorld w;
    std::vector<fs::path> kept;
    for (auto& e : fs::directory_iterator(file.parent_path())) kept.push_back(e.path());
    // Exactly one file means the unreadable one was renamed, not copied, and no new save has been
    // written yet.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].filename().string().starts_with("save.dat.unreadable-"));
    std::ifstream in(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);

    EXPECT_TRUE(w.shownMessages().empty()) << "not under the fade from black";
    w.waitForNotices();
    const auto shown = w.shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(kept[0].filename().string()), std::string::npos) << shown[0];
    EXPECT_EQ(PlayerInfor::Stage, 1);
    EXPECT_EQ(w.slimes().size(), 2u);

    // The next save goes to the normal path again and must leave the file kept aside where it is.
    w.scene.ApplicationPause(true);
    EXPECT_EQ(onDisk().StageLevel, 1);
    EXPECT_TRUE(fs::exists(kept[0]));
}

// With a good previous save beside it, an unreadable file gives way to that save, and says so.
TEST_F(SaveGame, AnUnreadableFileGivesWayToThePreviousSave) {
    PlayerData d;
    d.StageLevel = 8;
    // The first save, with stage 8, becomes the backup when the second one is written. The second
    // is then overwritten with text that does not decode, which leaves stage 8 as the only good
    // state.
    ASSERT_TRUE(SaveSystem::Save(d, file));
    d.StageLevel = 9;
    ASSERT_TRUE(SaveSystem::Save(d, file));
    std::ofstream(file, std::ios::binary) << "torn";

    SaveWorld w;
    EXPECT_EQ(PlayerInfor::Stage, 8) << "the backup holds the save before the last";
    w.waitForNotices();
    const auto shown = w.shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    // With a start position of 0, rfind can match only at the very beginning, so this checks the
    // prefix and leaves the rest of the file name open.
    EXPECT_EQ(shown[0].rfind("Previous save loaded; unreadable save kept as save.dat.unreadable-", 0), 0u) << shown[0];
    EXPECT_EQ(onDisk().StageLevel, 8) << "the previous save is the save file again";
}

// A file from a smaller build, or damaged in its counts: missing entries read as defaults, and
// counts and places that point nowhere are held to what exists.
TEST_F(SaveGame, ShortListsAndWildCountsAreFilledAndBounded) {
    // A case gives the slime count and the place written to the file, and the number of slimes
    // that must exist after loading.
    struct Case {
        const char* what;
        int numberOfSlime;
        int place;
        size_t slimesExpected;
    };
    // A count of 3 with one entry gives three slimes, a million is held to 30 and -5 gives none.
    // Place 99 does not cost the slime its life, only its place.
    const Case cases[] = {
        {"more slimes than entries", 3, -1, 3},
        {"more slimes than the game allows", 1000000, -1, 30},
        {"a negative count", -5, -1, 0},
        {"a place past the castle", 1, 99, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData d;
        d.StageLevel = 9;
        d.NumberOfSlime = c.numberOfSlime;
        // Each list gets a single entry, so everything past index 0 has to come from defaults,
        // even though the world has its full number of slots.
        d.Material = {{5, 6}};
        d.LevelOfGates = {{4}};
        d.LevelOfSkills = {{3}};
        d.SlimeStates.resize(1);
        d.SlimeStates[0].Level = 77;
        d.SlimeStates[0].SlimePlaceIndex = c.place;
        ASSERT_TRUE(SaveSystem::Save(d, file));
        resetStatics();

        SaveWorld w;
        EXPECT_EQ(PlayerInfor::Stage, 9);
        EXPECT_EQ(w.materials->materials[0]->materialID, 5);
        EXPECT_EQ(w.materials->materials[39]->materialID, 0);
        EXPECT_EQ(w.castle->GateWayStat, (std::vector<int>{4, 1, 1, 1, 1, 1})) << "missing castle levels are level 1";
        EXPECT_EQ(w.skills->SkillDB[0]->SkillLevel, 3);
        EXPECT_EQ(w.skills->SkillDB[6]->SkillLevel, 0);
        const auto slimes = w.slimes();
        ASSERT_EQ(slimes.size(), c.slimesExpected);
        if (!slimes.empty()) {
            EXPECT_EQ(SaveWorld::rec(slimes[0]).Level, 77);
            // Place 99 is turned into -1, the value for the field; in the other cases -1 was saved
            // and comes back as it was.
            EXPECT_EQ(SaveWorld::rec(slimes[0]).SlimePlaceIndex, -1);
        }
        if (slimes.size() > 1) {
            EXPECT_EQ(SaveWorld::rec(slimes[1]).Level, 1) << "a missing slime entry is a default slime";
        }
        // No case may leave a slime in the castle list, including the one whose record named a
        // place that does not exist.
        for (int p = 0; p < CastlePlaceCount; ++p) EXPECT_EQ(SlimeOnPlace(w.places->SlimeList1, p), nullptr);
    }
}

TEST_F(SaveGame, WritesOnPauseAndQuitButNotOnResume) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(Scene&);
        bool writes;
    };
    const Case cases[] = {
        {"resume", [](Scene& s) { s.ApplicationPause(false); }, false},
        {"pause", [](Scene& s) { s.ApplicationPause(true); }, true},
        {"quit", [](Scene& s) { s.ApplicationQuit(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case wrote, since the check is only whether the file exists.
        // Removing a file that is not there is no error, so the first pass is fine too.
        fs::remove(file);
        SaveWorld w;
        // Set after the world is built, because building it resets the standing. Finding 17 in the
        // file shows that the save took the values of that moment.
        PlayerInfor::Diamond = 17;
        c.act(w.scene);
        ASSERT_EQ(fs::exists(file), c.writes);
        if (c.writes) {
            EXPECT_EQ(onDisk().Dia, 17);
        }
    }
}

}  // namespace
