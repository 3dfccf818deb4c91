// Input records: what is written, what is left out, and a replay giving it back at the same frames.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/InputLog.h"
#include "platform/render/Input.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

// Tests an input log by driving a headless host and comparing the pointer events it dispatches
// with what the log holds. The fixture gives each test its own temporary directory and an empty
// scene, and resets the static state that the log, event system and application share. Events are
// kept with the frame they arrived in and their coordinates as raw bits, so a recorded run and its
// replay compare exactly. The other tests feed in hand-written logs, malformed ones that must be
// refused with a telling message, a very large start line, and record targets that must be turned
// down.
struct Dispatched {
    long frame;
    PointerInput::Kind kind;
    int id;
    std::uint32_t xBits, yBits;
    bool operator==(const Dispatched&) const = default;
};

// Copies the float's bytes, so equality means the same bit pattern rather than the same value:
// 0.0f and -0.0f would differ here. 0.1f gives 0x3DCCCCCD.
std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

struct InputLogTest : ::testing::Test {
    fs::path dir;
    // Stays empty until watch() is called, and then grows in dispatch order.
    std::vector<Dispatched> seen;

    void SetUp() override {
        std::string tpl = (fs::temp_directory_path() / "gg-input-log-XXXXXX").string();
        // mkdtemp writes the chosen name over the XXXXXX in place, so it needs the string's own
        // buffer, and dir may only be taken from it afterwards.
        ASSERT_TRUE(::mkdtemp(tpl.data()));
        dir = tpl;
        SceneManager::Register(0, [](Scene&) {});
        SceneManager::LoadNow(0);
        Application::pausable = true;
        Application::paused = false;
    }
    void TearDown() override {
        // Closed before the directory that holds the log is removed.
        InputLog::Close();
        // The handler set by watch() captures this fixture, which is destroyed after the test, so
        // it must not stay installed.
        EventSystem::onDispatch = nullptr;
        SceneManager::Unload();
        Application::pausable = Application::paused = false;
        fs::remove_all(dir);
    }
    // Replaces the current handler instead of chaining to it, so whatever was installed before no
    // longer sees events.
    void watch() {
        EventSystem::onDispatch = [this](const PointerInput& in) {
            seen.push_back({InputLog::Frame(), in.kind, in.id, bits(in.position.x), bits(in.position.y)});
        };
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // following Load reads it. An existing file of that name is overwritten.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Line ends are stripped, and a file that can't be opened gives an empty vector.
    std::vector<std::string> lines(const std::string& name) {
        std::ifstream in(dir / name);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(InputLogTest, ARecordedRunPlaysBackAtTheSameFramesBitForBit) {
    ReplayStart start;
    start.version = "9.9";
    start.seed = 42;
    std::string error;
    ASSERT_TRUE(InputLog::Record(dir / "run.jsonl", start, &error)) << error;
    // Positions no decimal text gives exactly, near both edges, and a second finger.
    const Vec2 a{0.1f, 0.3f}, b{1279.9f, 719.99f};
    HeadlessHost host;
    host.beforeFrame = [&](Scene& s, long n) {
        if (n == 1) s.QueuePointerEvent({PointerInput::Kind::Down, 3, b});
        if (n == 2) {
            s.QueuePointerEvent({PointerInput::Kind::Down, 0, a});
            s.QueuePointerEvent({PointerInput::Kind::Up, 0, b});
        }
    };
    // A key between frames 2 and 3, as the window takes it: recorded, then handled.
    host.afterFrame = [](Scene&, long done) {
        if (done == 3) {
            InputLog::Key('p', true);
            TakeKey('p', true, false);
        }
        // False lets the run go on, so it reaches all six frames although the key pauses it
        // halfway.
        return false;
    };
    std::vector<Dispatched> recorded;
    // The capture takes the handler in place after Record, before the assignment replaces it.
    // Calling it first keeps that handler working while this one collects the same events for the
    // comparison.
    EventSystem::onDispatch = [&, record = EventSystem::onDispatch](const PointerInput& in) {
        record(in);
        recorded.push_back({InputLog::Frame(), in.kind, in.id, bits(in.position.x), bits(in.position.y)});
    };
    // Frame 3 is the first paused one.
    host.Run(6);
    EXPECT_TRUE(Application::paused);
    // Taken after the last step, as a key's release after "Quit game": no step took it, so the
    // record leaves it out (its end line would come before it).
    InputLog::Key(keys::Return, false);
    InputLog::Close("0123456789abcdef");

    const std::vector<std::string> l = lines("run.jsonl");
    // One start line, three pointer events, one key and the end line. A seventh would mean the
    // late key release had been written.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_NE(l[0].find("\"goo-garrison-replay\":1"), std::string::npos) << l[0];
    EXPECT_NE(l[0].find("\"seed\":42"), std::string::npos) << l[0];
    EXPECT_NE(l[0].find("\"save\":null"), std::string::npos) << l[0];
    EXPECT_NE(l[1].find(R"("pointer":3)"), std::string::npos) << l[1];
    EXPECT_EQ(l[4], R"({"frame":3,"event":"key","key":"p","down":true})");
    EXPECT_EQ(l[5], R"({"frame":6,"event":"end","save":"0123456789abcdef"})");
    // The key is not among them: it doesn't pass through onDispatch.
    ASSERT_EQ(recorded.size(), 3u);

    // The recording left this true; without the reset, the last check would pass even if the
    // replayed key did nothing.
    Application::paused = false;
    seen.clear();
    ASSERT_TRUE(InputLog::Load(dir / "run.jsonl", &error)) << error;
    EXPECT_EQ(InputLog::Start().seed, 42u);
    EXPECT_EQ(InputLog::Start().version, "9.9");
    EXPECT_EQ(InputLog::RecordedEndSave(), "0123456789abcdef") << "what a replay's end is checked against";
    // Also drops the collecting handler from the recording, so recorded keeps its three events
    // while the replay fills seen.
    watch();
    HeadlessHost replay;
    EXPECT_EQ(replay.Run(-1), 6) << "a replay stops at its end line";
    EXPECT_TRUE(InputLog::Finished());
    EXPECT_EQ(seen, recorded);
    EXPECT_TRUE(Application::paused) << "the recorded key paused the replay too";
}

TEST_F(InputLogTest, HandWrittenLinesTapPressAndComeInAnyOrder) {
    write("hand.jsonl", R"(# taps at the top left and the middle
{"goo-garrison-replay": 1, "version": "1", "seed": 0, "save": null, "scene": "game", "ads": false}

{"frame": 5, "event": "tap", "x": 640, "y": 360}
{"frame": 1, "event": "down", "x": 0, "y": 0, "pointer": 2}
{"frame": 1, "event": "up", "x": 0, "y": 0, "pointer": 2}
{"frame": 3, "event": "key", "key": "escape"}
)");
    std::string error;
    ASSERT_TRUE(InputLog::Load(dir / "hand.jsonl", &error)) << error;
    EXPECT_EQ(InputLog::Start().scene, "game");
    EXPECT_FALSE(InputLog::Start().ads);
    watch();
    HeadlessHost host;
    // The last input is at frame 5 and frames count from 0, so frames 0 to 5 make six.
    EXPECT_EQ(host.Run(-1), 6) << "without an end line the replay stops after its last input";
    using K = PointerInput::Kind;
    // The file's y counts down from the top and the dispatched y up from the bottom of a 720 high
    // view: 0 becomes 720 and 360 stays 360. The tap becomes a down and an up in one frame on
    // pointer 0, and frame 1 comes first although the file lists it later.
    const std::vector<Dispatched> want{{1, K::Down, 2, bits(0), bits(720)},
                                       {1, K::Up, 2, bits(0), bits(720)},
                                       {5, K::Down, 0, bits(640), bits(360)},
                                       {5, K::Up, 0, bits(640), bits(360)}};
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(Application::paused) << "a key without \"down\" is a press and its release: one toggle";
}

TEST_F(InputLogTest, AMalformedReplayIsRefusedNamingItsLine) {
    // A valid start line, so the cases built on it fail at a later line or at the end check.
    const std::string head = R"({"goo-garrison-replay": 1, "version": "1", "seed": 1, "save": null})";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The far end frame is 2^40, so it needs more than 32 bits, and the overlong line is 2,097,152
    // spaces.
    const Case cases[] = {
        {"empty", "", "it is empty"},
        {"no start line", R"({"frame": 1, "event": "tap", "x": 1, "y": 1})", ":1: the first line is not a replay's start line"},
        {"another format", R"({"goo-garrison-replay": 2, "version": "1", "seed": 1, "save": null})", ":1: \"goo-garrison-replay\" is not 1"},
        {"no seed", R"({"goo-garrison-replay": 1, "version": "1", "save": null})", ":1: \"seed\" is missing"},
        {"no save", R"({"goo-garrison-replay": 1, "version": "1", "seed": 1})", ":1: \"save\" is missing"},
        {"not JSON", head + "\n{frame: 1}", ":2: not a line of JSON"},
        {"unknown event", head + "\n" + R"({"frame": 1, "event": "wiggle"})", ":2: unknown event \"wiggle\""},
        {"off the view", head + "\n" + R"({"frame": 1, "event": "tap", "x": 1281, "y": 1})", ":2: the point 1281.0, 1.0 is outside"},
        {"negative frame", head + "\n" + R"({"frame": -1, "event": "tap", "x": 1, "y": 1})", ":2: \"frame\" is missing or not"},
        {"no frame", head + "\n" + R"({"event": "tap", "x": 1, "y": 1})", ":2: \"frame\" is missing"},
        {"unknown key", head + "\n" + R"({"frame": 1, "event": "key", "key": "hyper"})", ":2: unknown key \"hyper\""},
        {"focus without a state", head + "\n" + R"({"frame": 1, "event": "focus"})", ":2: \"focused\" is missing"},
        {"input after the end", head + "\n" + R"({"frame": 9, "event": "end"})" + "\n" + R"({"frame": 1, "event": "tap", "x": 1, "y": 1})",
         ":3: input after the end line"},
        {"an end before input", head + "\n" + R"({"frame": 5, "event": "tap", "x": 1, "y": 1})" + "\n" + R"({"frame": 2, "event": "end"})",
         "the end line's frame 2 comes before input at frame 5"},
        {"an end years away", head + "\n" + R"({"frame":1099511627776,"event":"end"})", ":2: \"frame\" 1099511627776 is past frame 100000000"},
        {"a line past any settings", head + "\n" + std::string(2u << 20, ' '), ":2: the line is far longer than any replay's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("bad.jsonl", c.text);
        std::string error;
        EXPECT_FALSE(InputLog::Load(dir / "bad.jsonl", &error));
        EXPECT_NE(error.find((dir / "bad.jsonl").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A refused file must not leave a replay half started.
        EXPECT_FALSE(InputLog::Replaying());
    }
    std::string error;
    EXPECT_FALSE(InputLog::Load(dir, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The start line carries the settings file's object, and a settings file may hold up to 1 MB.
TEST_F(InputLogTest, AStartLineWithSettingsAsLargeAsASettingsFileIsRead) {
    // Together with the overlong line refused above, this brackets the length limit: about 900,000
    // characters must load, 2,097,152 must not.
    nlohmann::json settings{{"musicVolume", 0.5}, {"notes", std::string(900000, 'n')}};
    write("big.jsonl", R"({"goo-garrison-replay": 1, "version": "1", "seed": 1, "save": null, "settings": )" + settings.dump() + "}");
    std::string error;
    ASSERT_TRUE(InputLog::Load(dir / "big.jsonl", &error)) << error;
    // 0.5 is exact in binary, so plain equality holds after the trip through text.
    EXPECT_EQ(InputLog::Start().settings["musicVolume"], 0.5);
}

TEST_F(InputLogTest, ARecordIsNeverWrittenThroughALinkOrIntoADirectory) {
    write("victim", "keep");
    fs::create_symlink(dir / "victim", dir / "link.jsonl");
    for (const fs::path& to : {dir / "link.jsonl", dir})
        EXPECT_FALSE(InputLog::Record(to, ReplayStart{}, nullptr)) << to;
    // Checks the link's target itself, since a refusal that came after opening the file for
    // writing could already have emptied it.
    EXPECT_EQ(lines("victim"), std::vector<std::string>{"keep"});
    EXPECT_FALSE(InputLog::Recording());
}

}  // namespace
