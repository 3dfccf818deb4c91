// What the data folder holds instead of a plain save.dat: only the previous save, or something
// that is not a file. The game takes up what progress there is, says so, and loses nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "records/Records.h"
#include "records/SaveButtonForExample.h"
#include "records/SaveSystem.h"
#include "tests/game/GameScene.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

struct OddSaveFiles : gametest::GameScene {
    fs::path save() const { return GamePaths::SaveFile(); }
    fs::path backup() const { return SaveSystem::BackupPath(save()); }
    void saveNow() { find("SaveSystem")->GetComponent<SaveButtonForExample>()->OnClickSaveButton(); }
    std::string shownMessage() const {
        GameObject* canvas = find("Canvas");
        for (int i = canvas->childCount() - 1; i >= 0; --i)
            if (GameObject* m = canvas->child(i); m->name == "Message" && m->activeSelf()) return m->GetComponentInChildren<Text>(true)->text;
        return "";
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(GamePaths::dataDir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(OddSaveFiles, ALoneBackupIsLoadedAndBecomesTheSaveAgain) {
    PlayerInfor::Money = 4242;
    PlayerInfor::Stage = 7;
    saveNow();
    fs::rename(save(), backup());
    const std::string kept = bytesOf(backup());
    reload();
    seconds(1.2);  // what the load tells waits for the fade from black
    EXPECT_EQ(PlayerInfor::Money, 4242);
    EXPECT_EQ(PlayerInfor::Stage, 7);
    EXPECT_EQ(shownMessage(), "Previous save loaded: there was no save file, only save.dat.bak.");
    EXPECT_TRUE(bytesOf(save()) == kept) << "the backup is the save file again";
    // The next save replaces it as any save does: the loaded progress stays as the backup.
    PlayerInfor::Money = 5000;
    saveNow();
    EXPECT_TRUE(bytesOf(backup()) == kept);
}

// Something that cannot be read stands where the save would be: a backup that is not a save, a
// pipe as save.dat (which a plain open would wait on for ever). It is kept aside, a new game begins.
TEST_F(OddSaveFiles, WhatCannotBeReadIsKeptAsideAndANewGameBegins) {
    struct Case {
        const char* what;
        bool pipe;               // else a lone backup of junk
        const char* keptPrefix;  // the name it is kept under
        const char* message;
    };
    const Case cases[] = {
        {"an unreadable lone backup", false, "save.dat.bak.unreadable-", "New game begun; the unreadable save.dat.bak is kept as save.dat.bak.unreadable-"},
        {"a pipe named save.dat", true, "save.dat.unreadable-", "New game begun; unreadable save kept as save.dat.unreadable-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(GamePaths::dataDir)) fs::remove_all(e.path());
        if (c.pipe) ASSERT_EQ(::mkfifo(save().c_str(), 0644), 0);
        else std::ofstream(backup(), std::ios::binary) << "not a save";
        reload();
        seconds(1.2);
        EXPECT_EQ(PlayerInfor::Stage, 1) << "a new game";
        EXPECT_EQ(shownMessage().rfind(c.message, 0), 0u) << shownMessage();
        const std::vector<std::string> names = entries();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind(c.keptPrefix, 0), 0u) << names[0];
        saveNow();
        EXPECT_TRUE(fs::exists(GamePaths::dataDir / names[0])) << "a save never replaces it";
        EXPECT_TRUE(fs::is_regular_file(save()));
    }
}

}  // namespace
