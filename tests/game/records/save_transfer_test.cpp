// Moving progress between data directories: --export-save and --import-save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

#include "platform/core/Application.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "records/Records.h"
#include "records/SaveSystem.h"
#include "scenes/ItemsBuilder.h"
#include "scenes/Scenes.h"
#include "slimes/SlimeState.h"
#include "tests/game/GameScene.h"
#include "tests/game/records/SaveTestUtil.h"

namespace fs = std::filesystem;
using namespace savetest;

namespace {

// Holds copies of what the game shows, so a reading stays valid after its scene is unloaded and
// another data directory is loaded.
struct Progress {
    int stage = 0;
    std::int64_t money = 0;
    std::vector<std::string> slimes;
};

// Starts the game on `dir`, as the next start of the game would, and reads what it shows.
Progress loadGame(const fs::path& dir) {
    // Paths and seed have to be in place before LoadNow, because the scene is built from them.
    // With the seed fixed at 1, two loads differ by their data directories and not by chance.
    GamePaths::assets = GG_SOURCE_DIR "/assets";
    GamePaths::dataDir = dir;
    gg::Random::SetBaseSeed(1);
    RegisterScenes();
    gg::SceneManager::LoadNow(kGameScene);
    gg::Scene* s = gg::SceneManager::current();
    // Three frames, 0.05 s of game time, let the scene start running before its state is read.
    for (int i = 0; i < 3; ++i) s->Frame(1.0f / 60);
    // Stage and Money are static and the next load changes them, so they are copied here. The
    // slime names start empty and are filled in below.
    Progress p{PlayerInfor::Stage, PlayerInfor::Money, {}};
    gg::GameObject* parent = s->Find("SlimeParent");
    // Without a SlimeParent the list stays empty, and children that lack a SlimeState or its
    // slimeState are skipped. The comparing test therefore also checks that the list is not empty,
    // as two empty lists would be equal.
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (auto* st = parent->child(i)->GetComponent<SlimeState>(); st && st->slimeState) p.slimes.push_back(st->slimeState->SlimeName);
    return p;
}

// ApplicationQuit has to come before Unload, as it needs the living scene; in these tests it is
// the step that gets changed progress into save.dat. With no scene loaded it is skipped. Clearing
// the seed keeps the fixed value out of later tests.
void quitGame() {
    if (gg::Scene* s = gg::SceneManager::current()) s->ApplicationQuit();
    gg::SceneManager::Unload();
    gg::Random::SetBaseSeed(std::nullopt);
}

TEST(SaveTransfer, AnExportImportedOnAnotherDataDirectoryBringsTheSameProgress) {
    TempDir tmp;
    const fs::path a = tmp.path / "a", b = tmp.path / "b", copy = tmp.path / "copy.dat";
    // A game a few stages in, left the usual way.
    loadGame(a);
    // These change only the values in memory. They are in save.dat once quitGame has run, which is
    // why the bytes are read after it.
    PlayerInfor::Stage = 6;
    PlayerInfor::Money = 7770;
    quitGame();
    const std::vector<std::uint8_t> saved = bytesOf(a / "save.dat");
    const std::vector<std::string> aFiles = dirEntries(a);
    // Another player's game, a new one.
    loadGame(b);
    quitGame();
    const std::vector<std::uint8_t> before = bytesOf(b / "save.dat");
    // If both games had saved the same bytes, the import could do nothing and the later
    // comparisons would still pass.
    ASSERT_NE(before, saved);

    std::ostringstream out, err;
    // A status of 0 means success. This is an ASSERT because the steps below read the copy.
    ASSERT_EQ(ExportSave(a / "save.dat", copy, out, err), 0) << err.str();
    EXPECT_EQ(bytesOf(copy), saved);
    EXPECT_EQ(dirEntries(a), aFiles) << "exporting changes nothing in the data directory";
    EXPECT_EQ(dirEntries(tmp.path), (std::vector<std::string>{"a", "b", "copy.dat"})) << "no temporary file is left";

    ASSERT_EQ(ImportSave(copy, b / "save.dat", out, err, CatalogueBounds()), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::vector<std::string> bFiles = dirEntries(b);
    // The size is asserted before the three entries are indexed. The order is that of the names:
    // "save.dat" is a prefix of the others, and ".bak" sorts ahead of ".before-import-" because
    // 'a' comes before 'e'.
    ASSERT_EQ(bFiles.size(), 3u);
    EXPECT_EQ(bFiles[0], "save.dat");
    EXPECT_EQ(bFiles[1], "save.dat.bak");
    ASSERT_TRUE(bFiles[2].starts_with("save.dat.before-import-")) << bFiles[2];
    EXPECT_EQ(bytesOf(b / bFiles[2]), before) << "the replaced save is kept";
    EXPECT_NE(out.str().find(bFiles[2]), std::string::npos) << "and the player is told where: " << out.str();

    // Directory a is loaded again to give the reference. Comparing money with that load instead of
    // the literal 7770 means that whatever a load itself does to the amount applies to both sides.
    const Progress there = loadGame(a);
    quitGame();
    const Progress here = loadGame(b);
    quitGame();
    EXPECT_EQ(here.stage, 6);
    EXPECT_EQ(here.money, there.money);
    EXPECT_EQ(here.slimes, there.slimes);
    EXPECT_FALSE(here.slimes.empty());
}

// Each bad input has to give status 1, an empty out, an error with both the path and the reason,
// and a data directory whose names, save and backup are unchanged.
TEST(SaveTransfer, AFileThatIsNotAWholeSaveIsRefusedAndNothingChanges) {
    TempDir tmp;
    const fs::path data = tmp.path / "data", save = data / "save.dat";
    ASSERT_TRUE(SaveSystem::Save(FullSave(2, 2, 2, 2), save));
    ASSERT_TRUE(SaveSystem::Save(FullSave(3, 2, 2, 2), save));  // so there is a save.dat.bak too
    // A valid encoding that serves only to be cut: the truncated case keeps the first half, so
    // 1000 bytes would become 500.
    const std::vector<std::uint8_t> good = SaveSystem::Encode(FullSave(1, 1, 1, 1));
    namespace nrbf = gg::nrbf;
    struct Case {
        // Also the file's name, and the key by which the loop decides what to create.
        const char* what;
        std::vector<std::uint8_t> bytes;  // written to the file given, unless it is a directory or missing
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)}, "not a whole save file"},
        {"empty", {}, "not a whole save file"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a whole save file"},
        {"another class", nrbf::write(nrbf::makeObject("Settings", SaveSystem::kLibrary, {{"Volume", nrbf::makeInt32(3)}})),
         "not a save of this game"},
        {"a field of the wrong kind",
         nrbf::write(nrbf::makeObject("PlayerData", SaveSystem::kLibrary, {{"StageLevel", nrbf::makeString("nine")}})),
         "not a save of this game"},
        {"directory", {}, "is a directory"},
        {"missing", {}, "no such file"},
        {"pipe", {}, "not a regular file"},  // opened for reading it would wait for a writer
    };
    // The reference state is taken once, before the loop, so damage done by one case also shows in
    // the cases after it.
    const std::vector<std::string> files = dirEntries(data);
    const std::vector<std::uint8_t> current = bytesOf(save), backup = bytesOf(SaveSystem::BackupPath(save));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = tmp.path / (std::string(c.what) + ".dat");
        // The name decides here because the empty, directory, missing and pipe cases all have no
        // bytes. "empty" reaches the last branch and becomes a file of length 0, while "missing"
        // matches no branch and nothing is created.
        if (std::string(c.what) == "directory") fs::create_directory(file);
        else if (std::string(c.what) == "pipe") ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else if (std::string(c.what) != "missing") writeBytes(file, c.bytes);
        std::ostringstream out, err;
        EXPECT_EQ(ImportSave(file, save, out, err, SaveBounds{}), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        EXPECT_EQ(dirEntries(data), files);
        EXPECT_EQ(bytesOf(save), current);
        EXPECT_EQ(bytesOf(SaveSystem::BackupPath(save)), backup);
    }
}

TEST(SaveTransfer, AnExportReplacesOnlyARegularFileAndNeverWritesThroughALink) {
    TempDir tmp;
    const fs::path save = tmp.path / "data" / "save.dat";
    ASSERT_TRUE(SaveSystem::Save(FullSave(2, 2, 2, 2), save));
    const fs::path victim = tmp.path / "victim.txt";
    // The link below points at this file. An export that followed the link would overwrite these
    // four bytes, which are compared after the loop.
    writeBytes(victim, {'k', 'e', 'e', 'p'});
    fs::create_directory(tmp.path / "folder");
    fs::create_symlink(victim, tmp.path / "link.dat");
    ASSERT_EQ(::mkfifo((tmp.path / "pipe").c_str(), 0644), 0);
    writeBytes(tmp.path / "old.dat", {'o', 'l', 'd'});
    struct Case {
        const char* what;
        fs::path to;
        int status;
        const char* says;
    };
    // Joining "folder" with an empty path gives "folder/", whose last component is empty, so the
    // refusal has to work without a file name.
    const Case cases[] = {
        {"a new file", tmp.path / "new.dat", 0, "exported"},
        {"an old file", tmp.path / "old.dat", 0, "exported"},
        {"a directory", tmp.path / "folder", 1, "is a directory"},
        {"a path ending in a slash", tmp.path / "folder" / "", 1, "is a directory"},
        {"a link", tmp.path / "link.dat", 1, "symbolic link"},
        {"a pipe", tmp.path / "pipe", 1, "not a regular file"},
        {"a missing folder", tmp.path / "nowhere" / "x.dat", 1, "the folder does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out, err;
        EXPECT_EQ(ExportSave(save, c.to, out, err), c.status) << err.str();
        // The status picks the stream: 0 looks for the words in out, 1 looks in err.
        EXPECT_NE((c.status ? err : out).str().find(c.says), std::string::npos) << out.str() << err.str();
        // Only successful exports have a file to compare. Opening the refused pipe for reading
        // would block, as nothing writes to it.
        if (c.status == 0) {
            EXPECT_EQ(bytesOf(c.to), bytesOf(save));
        }
    }
    EXPECT_EQ(bytesOf(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // Replacing the link by a rename would leave the victim's bytes alone, so the link itself is
    // checked too.
    EXPECT_TRUE(fs::is_symlink(tmp.path / "link.dat"));
    // Only new.dat has been added: no temporary file remains, and the "nowhere" folder was not
    // created.
    EXPECT_EQ(dirEntries(tmp.path), (std::vector<std::string>{"data", "folder", "link.dat", "new.dat", "old.dat", "pipe", "victim.txt"}));

    // Without a readable save there is nothing to export, and nothing is written.
    writeBytes(tmp.path / "data" / "broken.dat", {1, 2, 3});
    // The first source does not exist, nor does its folder; the second exists but holds three
    // bytes that are no save.
    for (const fs::path& from : {tmp.path / "empty" / "save.dat", tmp.path / "data" / "broken.dat"}) {
        std::ostringstream out, err;
        EXPECT_EQ(ExportSave(from, tmp.path / "none.dat", out, err), 1);
        EXPECT_NE(err.str().find("nothing exported"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(tmp.path / "none.dat"));
    }
}

// The settings panel's Export, from the home field and from the pause menu in a battle.
struct ExportButton : gametest::GameScene {
    // The copies of the settings canvas's message template that show, with their words.
    std::vector<gg::GameObject*> shownMessages() {
        std::vector<gg::GameObject*> out;
        gg::GameObject* canvas = find("SettingsCanvas");
        // Hidden children named "Message" are left out by activeSelf, and without a canvas the
        // result is empty.
        for (int i = 0; canvas && i < canvas->childCount(); ++i)
            if (canvas->child(i)->name == "Message" && canvas->child(i)->activeSelf()) out.push_back(canvas->child(i));
        return out;
    }
    // The directory iterator gives no fixed order, so callers use the count, or the entry when
    // there is exactly one.
    std::vector<fs::path> exports() {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(GamePaths::dataDir))
            if (e.path().filename().string().starts_with("save-export-")) out.push_back(e.path());
        return out;
    }
};

TEST_F(ExportButton, WritesACopyBesideTheSaveAndSaysWhereOverThePanel) {
    PlayerInfor::Stage = 4;  // progress not saved yet: the export saves it first
    ASSERT_TRUE(tap(ui("ButtonSettings")));
    gg::GameObject* button = below(find("SettingsCanvas"), "ButtonExport");
    ASSERT_TRUE(tap(button));
    const std::vector<fs::path> copies = exports();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(bytesOf(copies[0]), bytesOf(GamePaths::SaveFile()));
    // Stage 4 was set only in memory, so finding it in the copy proves that the export saved
    // first.
    EXPECT_EQ(SaveSystem::Decode(bytesOf(copies[0])).StageLevel, 4);
    std::vector<gg::GameObject*> shown = shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    const std::string words = shown[0]->GetComponentInChildren<gg::Text>()->text;
    EXPECT_NE(words.find(copies[0].filename().string()), std::string::npos) << words;
    EXPECT_NE(words.find(GamePaths::dataDir.string()), std::string::npos) << words;
    // A second export a moment later is a second copy, never over the first.
    ASSERT_TRUE(tap(button));
    // Had the second export reused the first name, the count would still be 1.
    EXPECT_EQ(exports().size(), 2u);
}

TEST_F(ExportButton, ShowsItsMessageWhileTheGameIsPaused) {
    ASSERT_TRUE(tap(ui("ButtonSettings")));
    gg::Application::paused = true;  // as the pause menu leaves it
    gg::HeadlessHost host;
    ASSERT_TRUE(play::TapObject(*scene, *below(find("SettingsCanvas"), "ButtonExport")));
    // The host runs while paused is still set, so the pop-up has to move without the game's clock.
    host.Run(40);
    // The flag is global, so it is cleared before the ASSERT below can leave the test early.
    gg::Application::paused = false;
    std::vector<gg::GameObject*> shown = shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0]->position().y, find("SettingsCanvas")->FindChild("MessageShow")->position().y, 2.0f)
        << "the pop-up slid into view though the game's clock stands";
    EXPECT_EQ(exports().size(), 1u);
}

}  // namespace
