/*
 * Checks how saves are written to and read from disk, and how a save is dumped as JSON text. Each
 * test works in its own TempDir, puts files there through SaveSystem::Save or as raw bytes, runs
 * the call and looks at its result and at what is on disk. Directory listings count as much as
 * results, since they reveal left-over temporary files and files moved aside. SaveSystem::Read
 * moves an unreadable file away, while DumpSave leaves it in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "records/SaveSystem.h"
#include "tests/game/save/SaveTestUtil.h"

namespace fs = std::filesystem;
using namespace savetest;

namespace {

// Stream buffer iterators read every byte, whitespace included. A file that cannot be opened gives
// an empty vector, the same as an empty file, so existence has to be checked separately.
std::vector<std::uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file is truncated first, so nothing of a longer old content remains. The parent
// directory must already exist.
void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Sorted because directory_iterator has no fixed order and the tests compare whole lists.
// Subdirectories appear by name but are not entered.
std::vector<std::string> dirEntries(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Collects log lines for as long as it lives. The sink holds this object's address, so the object
// must stay where it was made, and the destructor removes the sink before the address goes stale.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        gg::SetLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { gg::SetLogSink(nullptr); }
};

TEST(SaveFile, SavingCreatesTheDirectoryAndReplacesTheFileWhole) {
    TempDir tmp;
    // Neither "deep" nor "data" exists yet, so the first Save has to create both levels.
    const fs::path file = tmp.path / "deep" / "data" / "save.dat";
    PlayerData first = FullSave(2, 2, 2, 2);
    ASSERT_TRUE(SaveSystem::Save(first, file));
    PlayerData second = FullSave(1, 1, 1, 1);
    second.StageLevel = 2;
    ASSERT_TRUE(SaveSystem::Save(second, file));

    EXPECT_EQ(dirEntries(file.parent_path()), std::vector<std::string>{"save.dat"}) << "no temporary file is left behind";
    const std::optional<PlayerData> back = SaveSystem::Load(file);
    // Asserted because the next line dereferences the optional.
    ASSERT_TRUE(back);
    SameSave(second, *back);
}

TEST(SaveFile, AFailedSaveSaysSoAndLeavesTheOldFile) {
    TempDir tmp;
    const fs::path blocker = tmp.path / "notadir";
    // A regular file stands where the save's folder should be, so no directory can be made there
    // and Save has to fail.
    writeBytes(blocker, {1, 2, 3});
    std::string error;
    EXPECT_FALSE(SaveSystem::Save(PlayerData{}, blocker / "save.dat", &error));
    EXPECT_NE(error.find((blocker / "save.dat").string()), std::string::npos) << error;

    // The target is a directory: the rename fails and the directory is untouched.
    const fs::path dirTarget = tmp.path / "save.dat";
    fs::create_directory(dirTarget);
    // The entry makes the directory non-empty and shows afterwards whether its contents survived.
    writeBytes(dirTarget / "inside", {9});
    EXPECT_FALSE(SaveSystem::Save(PlayerData{}, dirTarget, &error));
    EXPECT_TRUE(fs::exists(dirTarget / "inside"));
    EXPECT_EQ(dirEntries(tmp.path), (std::vector<std::string>{"notadir", "save.dat"}));
}

TEST(SaveFile, AMissingFileIsLoggedAndGivesNothing) {
    TempDir tmp;
    LogCapture log;
    const fs::path file = tmp.path / "save.dat";
    const SaveSystem::LoadResult r = SaveSystem::Read(file);
    EXPECT_EQ(r.status, SaveSystem::LoadResult::Status::NotFound);
    EXPECT_FALSE(r.data);
    // Comparing the whole list means exactly one line is logged, with the full path in it.
    EXPECT_EQ(log.lines, std::vector<std::string>{"Save file not found in " + file.string()});
    EXPECT_TRUE(fs::is_empty(tmp.path));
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
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))},
        {"another class", gg::nrbf::write(gg::nrbf::makeObject("Settings", SaveSystem::kLibrary, {{"Volume", gg::nrbf::makeInt32(3)}}))},
    };
    std::set<fs::path> kept;
    // Every case writes to the same path. That works because Read has moved the previous file
    // away, which the loop checks each time.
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
        EXPECT_EQ(bytesOf(r.keptAs), c.bytes);
        // The cases follow one another so quickly that a name built from the time in seconds could
        // repeat; insert reports false for a path already in the set.
        EXPECT_TRUE(kept.insert(r.keptAs).second) << "a name already used within the same second";
    }
    // Four cases must leave four files: fewer would mean one kept file replaced another, more that
    // something else was left behind.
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
    // ordered_json keeps the keys in the order of the text. Plain json would sort them by name,
    // and the order checks below would say nothing about the dump.
    const auto j = nlohmann::ordered_json::parse(out.str());
    EXPECT_EQ(j["$class"], "PlayerData");
    std::vector<std::string> names;
    for (auto& [k, v] : j["fields"].items()) names.push_back(k);
    // Asserted before front, [1] and back are used, which need a list that is long enough.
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
        // Separate from the status, because a well-formed tree of another class is printed and
        // still gives status 1.
        bool printsTree;
    };
    const Case cases[] = {
        {"missing", "none.dat", {}, false, false},
        {"garbage", "garbage.dat", {0, 1, 2, 3}, true, false},
        {"not a save tree", "other.dat",
         gg::nrbf::write(gg::nrbf::makeObject("Settings", SaveSystem::kLibrary, {{"Volume", gg::nrbf::makeInt32(3)}})), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = tmp.path / c.name;
        // The missing case writes nothing, so DumpSave meets a path that does not exist.
        if (c.create) writeBytes(file, c.bytes);
        std::ostringstream out, err;
        EXPECT_EQ(DumpSave(file.string(), out, err), 1);
        EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
        EXPECT_EQ(out.str().empty(), !c.printsTree);
        if (c.create) {
            EXPECT_TRUE(fs::exists(file)) << "dumping never moves a file";
        }
    }
}

}  // namespace
