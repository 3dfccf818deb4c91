/*
 * Checks what saving and loading do to the files on disk, each test in a temporary directory of
 * its own. The tests lay out a save, backup, leftover, link or pipe, call SaveSystem::Save, Read
 * or Load, and then compare the result, the directory's entries and the raw bytes. Read is more
 * than a query: it finishes or removes interrupted saves, moves unreadable files aside and puts
 * the backup in their place. The last tests run DumpSave, which must leave the files where they
 * are. The log sink and the file-size limit belong to the whole process, so the tests that change
 * them put them back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "records/SaveSystem.h"
#include "tests/game/records/SaveTestUtil.h"

namespace fs = std::filesystem;
using namespace savetest;

namespace {

// Collects log lines while it lives. The sink holds a pointer to this object, so it must not be
// copied or moved, and the destructor has to detach the sink before the lines are gone. It clears
// the sink instead of restoring an earlier one, so two captures cannot be nested.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        gg::SetLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { gg::SetLogSink(nullptr); }
};

TEST(SaveFile, SavingCreatesTheDirectoryAndReplacesTheFileWhole) {
    TempDir tmp;
    // Neither deep nor data exists yet; Save has to create both.
    const fs::path file = tmp.path / "deep" / "data" / "save.dat";
    PlayerData first = FullSave(2, 2, 2, 2);
    ASSERT_TRUE(SaveSystem::Save(first, file));
    PlayerData second = FullSave(1, 1, 1, 1);
    // The two saves differ in their contents, so the save file and its backup cannot be mistaken
    // for each other below.
    second.StageLevel = 2;
    ASSERT_TRUE(SaveSystem::Save(second, file));

    EXPECT_EQ(dirEntries(file.parent_path()), (std::vector<std::string>{"save.dat", "save.dat.bak"}))
        << "no temporary file is left behind";
    const std::optional<PlayerData> back = SaveSystem::Load(file);
    ASSERT_TRUE(back);
    SameSave(second, *back);
    EXPECT_EQ(bytesOf(SaveSystem::BackupPath(file)), SaveSystem::Encode(first)) << "the save it replaced is the backup";
}

// What an interrupted save leaves beside save.dat, and what the next start-up makes of it.
TEST(SaveFile, LeftoversOfAnInterruptedSaveAreCompletedOrRemoved) {
    const std::vector<std::uint8_t> older = SaveSystem::Encode(FullSave(1, 1, 1, 1));
    PlayerData newerSave = FullSave(2, 2, 2, 2);
    newerSave.StageLevel = 99;
    const std::vector<std::uint8_t> newer = SaveSystem::Encode(newerSave);
    // The first third of a valid save: it starts correctly but cannot be decoded to the end.
    const std::vector<std::uint8_t> partial(newer.begin(), newer.begin() + std::ptrdiff_t(newer.size() / 3));
    struct Leftover {
        const char* name;
        const std::vector<std::uint8_t>* bytes;
        int age;  // seconds before save.dat was written; negative: after it
    };
    struct Case {
        const char* what;
        bool haveSave;
        std::vector<Leftover> leftovers;
        int stageAfter;  // 0: no save file
        bool backupIsOld;
    };
    // Stage 99 can only come from the newer save, and 57 is what FullSave puts into the older one.
    // In the last case save.dat.tmp-103 is the newest but partial, so the choice falls to the
    // whole ones: 102 is three seconds newer than 101 and wins.
    const Case cases[] = {
        {"a whole, newer temporary file completes the save", true, {{"save.dat.tmp", &newer, -5}}, 99, true},
        {"a partial one is removed", true, {{"save.dat.tmp", &partial, -5}}, 57, false},
        {"an older one is removed", true, {{"save.dat.tmp", &newer, 5}}, 57, false},
        {"with no save file, a whole one becomes it", false, {{"save.dat.tmp", &newer, 0}}, 99, false},
        {"with no save file, a partial one is removed", false, {{"save.dat.tmp", &partial, 0}}, 0, false},
        {"the newest whole one of an earlier build's per-process files wins",
         true,
         {{"save.dat.tmp-101", &older, -3}, {"save.dat.tmp-102", &newer, -6}, {"save.dat.tmp-103", &partial, -9}},
         99,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path file = tmp.path / "save.dat";
        // Taken once per case, so that all ages are measured from the same instant.
        const auto now = fs::file_time_type::clock::now();
        if (c.haveSave) {
            writeBytes(file, older);
            // Times are set by hand because files written one after the other could carry the same
            // time, and which one is newer decides the outcome.
            fs::last_write_time(file, now - std::chrono::seconds(60));
        }
        for (const Leftover& l : c.leftovers) {
            writeBytes(tmp.path / l.name, *l.bytes);
            // With save.dat at 60 seconds ago, an age of -5 gives 55 seconds ago, which is newer
            // than the save, and an age of 5 gives 65, which is older.
            fs::last_write_time(tmp.path / l.name, now - std::chrono::seconds(60 + l.age));
        }
        const SaveSystem::LoadResult r = SaveSystem::Read(file);
        // Recovery is reported only when a temporary file became the save, not when one was merely
        // removed.
        EXPECT_EQ(r.recovered, c.stageAfter == 99);
        std::vector<std::string> expected;
        if (c.stageAfter) expected.push_back("save.dat");
        if (c.backupIsOld) expected.push_back("save.dat.bak");
        EXPECT_EQ(dirEntries(tmp.path), expected) << "no temporary file is left";
        if (c.stageAfter) {
            ASSERT_TRUE(r.data);
            EXPECT_EQ(r.data->StageLevel, c.stageAfter);
        } else {
            // Removing a partial leftover counts as having no save, not as having an unreadable
            // one.
            EXPECT_EQ(r.status, SaveSystem::LoadResult::Status::NotFound);
        }
        // A completed save treats the file it replaces as an ordinary save does: the old bytes
        // become the backup. Where there was no save.dat, there is nothing to back up.
        if (c.backupIsOld) {
            EXPECT_EQ(bytesOf(SaveSystem::BackupPath(file)), older);
        }
    }
}

TEST(SaveFile, AnUnreadableFileGivesWayToTheBackup) {
    TempDir tmp;
    const fs::path file = tmp.path / "save.dat";
    PlayerData first = FullSave(1, 1, 1, 1);
    first.StageLevel = 11;
    ASSERT_TRUE(SaveSystem::Save(first, file));
    // This second save pushes the first into the backup, so stage 11 can now be found only there.
    ASSERT_TRUE(SaveSystem::Save(FullSave(1, 1, 1, 1), file));
    writeBytes(file, {'j', 'u', 'n', 'k'});

    const SaveSystem::LoadResult r = SaveSystem::Read(file);
    // The status describes save.dat itself and stays Unreadable even though data was filled from
    // the backup. A caller has to look at data to learn whether there is something to play.
    EXPECT_EQ(r.status, SaveSystem::LoadResult::Status::Unreadable);
    EXPECT_TRUE(r.fromBackup);
    ASSERT_TRUE(r.data);
    EXPECT_EQ(r.data->StageLevel, 11);
    EXPECT_EQ(bytesOf(r.keptAs), (std::vector<std::uint8_t>{'j', 'u', 'n', 'k'}));
    // The backup is the save file again, so a crash before the next save still finds it.
    EXPECT_EQ(bytesOf(file), SaveSystem::Encode(first));

    // Without a readable backup there is nothing to load.
    writeBytes(file, {'j', 'u', 'n', 'k'});
    // Now both files are junk, so Read has nothing to fall back on.
    writeBytes(SaveSystem::BackupPath(file), {'o', 'l', 'd'});
    const SaveSystem::LoadResult none = SaveSystem::Read(file);
    EXPECT_FALSE(none.fromBackup);
    EXPECT_FALSE(none.data);
}

// A save file that is a link is written through it: the link stays, its target changes, and the
// temporary file and the backup live beside the target.
TEST(SaveFile, ASymlinkedSaveIsWrittenThrough) {
    struct Case {
        const char* what;
        std::string link;  // what save.dat points at, relative to the data directory
        bool targetExists;
    };
    // A relative link is resolved from the directory it stands in, so ../cloud/real.dat leads from
    // data to its sibling cloud. The second case goes through data/hop, and a Save that followed
    // only one link would replace hop. In the third the target does not exist until Save creates
    // it.
    const Case cases[] = {
        {"relative link", "../cloud/real.dat", true},
        {"link to a link", "hop", true},
        {"dangling link", "../cloud/real.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path data = tmp.path / "data", cloud = tmp.path / "cloud", real = cloud / "real.dat";
        fs::create_directories(data);
        fs::create_directories(cloud);
        if (c.targetExists) {
            // Gives the save through the link something to replace, which is why a backup is
            // expected in cloud only in these cases.
            ASSERT_TRUE(SaveSystem::Save(FullSave(1, 1, 1, 1), real));
        }
        if (c.link == "hop") fs::create_symlink("../cloud/real.dat", data / "hop");
        fs::create_symlink(c.link, data / "save.dat");

        PlayerData d = FullSave(2, 2, 2, 2);
        d.StageLevel = 42;
        ASSERT_TRUE(SaveSystem::Save(d, data / "save.dat"));
        EXPECT_TRUE(fs::is_symlink(data / "save.dat")) << "the link stays a link";
        // Compares the link's own text, so a link rewritten to an absolute path would be noticed
        // too.
        EXPECT_EQ(fs::read_symlink(data / "save.dat"), c.link);
        EXPECT_EQ(bytesOf(real), SaveSystem::Encode(d));
        std::vector<std::string> inCloud = {"real.dat"};
        if (c.targetExists) inCloud.push_back("real.dat.bak");
        EXPECT_EQ(dirEntries(cloud), inCloud);
        // With hop the directory holds hop and save.dat, otherwise save.dat alone.
        EXPECT_EQ(dirEntries(data).size(), c.link == "hop" ? 2u : 1u) << "nothing is written beside the link";
        const std::optional<PlayerData> back = SaveSystem::Load(data / "save.dat");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->StageLevel, 42);
    }
}

// A disk that fills up mid-write (here, the file-size limit) fails the save with a reason in plain
// words and leaves the old file and no temporary file.
TEST(SaveFile, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    TempDir tmp;
    const fs::path file = tmp.path / "save.dat";
    const PlayerData small;
    ASSERT_TRUE(SaveSystem::Save(small, file));
    const std::vector<std::uint8_t> before = bytesOf(file);

    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write fails with an error that Save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit lim = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without privileges.
    lim.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
    std::string error, plain;
    // Nothing is checked until the limit is back, since the test's own output may go to a file and
    // would be cut off as well.
    const bool saved = SaveSystem::Save(FullSave(), file, &error, &plain);
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    // Finding the text at position 0 means the message starts with it; what follows the colon is
    // left open.
    EXPECT_EQ(error.rfind("cannot save to " + file.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(plain, "the file would be larger than this system allows");
    EXPECT_EQ(bytesOf(file), before);
    // There is no backup either: a failed save must not have moved the old file.
    EXPECT_EQ(dirEntries(tmp.path), std::vector<std::string>{"save.dat"});
}

TEST(SaveFile, AFailedSaveSaysSoAndLeavesTheOldFile) {
    TempDir tmp;
    // An ordinary file where the save's folder should be, so the folder can be neither used nor
    // created.
    const fs::path blocker = tmp.path / "notadir";
    writeBytes(blocker, {1, 2, 3});
    std::string error;
    EXPECT_FALSE(SaveSystem::Save(PlayerData{}, blocker / "save.dat", &error));
    EXPECT_NE(error.find((blocker / "save.dat").string()), std::string::npos) << error;

    // The target is a directory: the rename fails and the directory is untouched.
    const fs::path dirTarget = tmp.path / "save.dat";
    fs::create_directory(dirTarget);
    // With something inside, a directory that was replaced or emptied would be noticed.
    writeBytes(dirTarget / "inside", {9});
    EXPECT_FALSE(SaveSystem::Save(PlayerData{}, dirTarget, &error));
    EXPECT_TRUE(fs::exists(dirTarget / "inside"));
    EXPECT_EQ(dirEntries(tmp.path), (std::vector<std::string>{"notadir", "save.dat"}));
}

// No save yet is a new game and says nothing; a data folder that is a file is told, since
// every save after it fails for that reason.
TEST(SaveFile, AMissingFileGivesNothingAndAFolderThatIsAFileIsTold) {
    TempDir tmp;
    writeBytes(tmp.path / "notadir", {1});
    struct Case {
        const char* what;
        fs::path file;
        std::vector<std::string> logged;
    } cases[] = {
        {"no save yet", tmp.path / "save.dat", {}},
        {"the folder is a file", tmp.path / "notadir" / "save.dat",
         {"cannot look for the save file " + (tmp.path / "notadir" / "save.dat").string() + ": a file stands where a folder should be"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the lines of one do not count for the next.
        LogCapture log;
        const SaveSystem::LoadResult r = SaveSystem::Read(c.file);
        // Both cases look the same to the caller; only the log tells them apart.
        EXPECT_EQ(r.status, SaveSystem::LoadResult::Status::NotFound);
        EXPECT_FALSE(r.data);
        EXPECT_EQ(log.lines, c.logged);
        // Looking for a save creates nothing, neither a folder nor a file kept aside.
        EXPECT_EQ(dirEntries(tmp.path), std::vector<std::string>{"notadir"});
    }
}

// Whatever is wrong with it, an unreadable file is moved aside intact, never overwritten.
TEST(SaveFile, UnreadableFilesAreKeptAsideUnderNewNames) {
    TempDir tmp;
    const fs::path file = tmp.path / "save.dat";
    const std::vector<std::uint8_t> good = SaveSystem::Encode(FullSave(1, 1, 1, 1));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The first three cannot be decoded as a stream. The last can, but its root is not PlayerData,
    // and it has to be kept aside just the same.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))},
        {"another class", gg::nrbf::write(gg::nrbf::makeObject("Settings", SaveSystem::kLibrary, {{"Volume", gg::nrbf::makeInt32(3)}}))},
    };
    // The directory is shared by all cases, so the files kept aside gather there and each new name
    // has to avoid those before it.
    std::set<fs::path> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file, c.bytes);
        const SaveSystem::LoadResult r = SaveSystem::Read(file);
        EXPECT_EQ(r.status, SaveSystem::LoadResult::Status::Unreadable);
        EXPECT_FALSE(r.data);
        EXPECT_FALSE(r.problem.empty());
        ASSERT_FALSE(r.keptAs.empty());
        EXPECT_EQ(r.keptAs.parent_path(), tmp.path);
        EXPECT_TRUE(r.keptAs.filename().string().starts_with("save.dat.unreadable-")) << r.keptAs;
        EXPECT_FALSE(fs::exists(file));
        // The bytes are compared because the file must be moved as it was, the empty one included.
        EXPECT_EQ(bytesOf(r.keptAs), c.bytes);
        EXPECT_TRUE(kept.insert(r.keptAs).second) << "a name already used within the same second";
    }
    // One kept file for each case and nothing else: no save.dat, no backup and no temporary file.
    EXPECT_EQ(dirEntries(tmp.path).size(), std::size(cases));
}

TEST(DumpSaveCommand, PrintsTheTreeInMemberOrder) {
    TempDir tmp;
    const fs::path file = tmp.path / "save.dat";
    PlayerData d = FullSave(1, 1, 1, 1);
    d.Money = 1234;
    d.PositionsOfSlime[0].x = 0.1f;
    ASSERT_TRUE(SaveSystem::Save(d, file));
    std::ostringstream out, err;
    EXPECT_EQ(DumpSave(file.string(), out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // ordered_json keeps the keys in the order they were printed. The plain json type sorts them
    // by name, which would hide the member order tested here.
    const auto j = nlohmann::ordered_json::parse(out.str());
    EXPECT_EQ(j["$class"], "PlayerData");
    std::vector<std::string> names;
    for (auto& [k, v] : j["fields"].items()) names.push_back(k);
    // The 16 members of PlayerData; stopping here on a mismatch also keeps names[1] in range.
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "StageLevel");
    EXPECT_EQ(names[1], "Money");
    EXPECT_EQ(names.back(), "LevelOfGates");
    EXPECT_EQ(j["fields"]["Money"], 1234);
    const auto& pos = j["fields"]["PositionsOfSlime"][0];
    EXPECT_EQ(pos["$class"], "PositionOfSlimes");
    EXPECT_EQ(pos["fields"]["x"].get<double>(), 0.1) << "a float prints as its shortest text, not 0.10000000149011612";
    EXPECT_EQ(j["fields"]["Equipment"][0]["fields"].begin().key(), "EquipmentID");
}

TEST(DumpSaveCommand, UnreadableFilesGiveAnErrorNamingTheFile) {
    TempDir tmp;
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::uint8_t> bytes;
        bool create;
        bool printsTree;
    };
    // The third file is a valid stream of another class: its tree is printed, yet the command
    // still fails. The pipe is not created by the loop, because opening one for writing would wait
    // for a reader.
    const Case cases[] = {
        {"missing", "none.dat", {}, false, false},
        {"garbage", "garbage.dat", {0, 1, 2, 3}, true, false},
        {"not a save tree", "other.dat",
         gg::nrbf::write(gg::nrbf::makeObject("Settings", SaveSystem::kLibrary, {{"Volume", gg::nrbf::makeInt32(3)}})), true, true},
        {"a pipe", "pipe.dat", {}, false, false},  // opened for reading it would wait for a writer
    };
    ASSERT_EQ(::mkfifo((tmp.path / "pipe.dat").c_str(), 0644), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = tmp.path / c.name;
        if (c.create) writeBytes(file, c.bytes);
        std::ostringstream out, err;
        EXPECT_EQ(DumpSave(file.string(), out, err), 1);
        EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
        EXPECT_EQ(err.str().rfind("goo-garrison: ", 0), 0u) << err.str();
        // The tree goes to out and the complaint to err, so out stays empty unless the bytes could
        // be parsed.
        EXPECT_EQ(out.str().empty(), !c.printsTree);
        if (c.create) {
            EXPECT_TRUE(fs::exists(file)) << "dumping never moves a file";
        }
    }
}

}  // namespace
