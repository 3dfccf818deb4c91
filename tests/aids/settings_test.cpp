// The settings and the lifetime statistics, in the real game scene driven by taps: each setting
// acts at once, survives a restart, and a bad file costs the player nothing but that file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "aids/AimPreview.h"
#include "aids/BattleSpeed.h"
#include "battle/ButtonStartBattle.h"
#include "battle/StageCurrent.h"
#include "economy/MoneyUnitControl.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/Lang.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/Random.h"
#include "aids/FirstSteps.h"
#include "aids/LifetimeStats.h"
#include "aids/Prefs.h"
#include "aids/Settings.h"
#include "records/Records.h"
#include "autoplay/Autoplay.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "art/Sprites.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using namespace gg;

namespace {

// Plays the real game scene with its files in a temporary directory: start() is a launch of the
// game, tap() a player's touch followed by a frame, find() and text() look at the result. Calling
// start() again is a restart, so what still holds afterwards has been through the files. Settings
// and counts live under config and the save under data, which lets a test delete one and keep the
// other.
struct Settled : ::testing::Test {
    testdir::TempDir tmp{"gg-settings"};
    // Initialised from tmp, so it has to be declared after it.
    const fs::path dir = tmp.path;
    AudioMixer mixer;  // silent: no device, but it takes the volumes
    void SetUp() override {
        GamePaths::assets = GG_SOURCE_DIR "/assets";
        GamePaths::dataDir = dir / "data";
        // A fixed seed makes the battles draw the same random numbers from run to run.
        Random::SetBaseSeed(3);
        AudioMixer::SetCurrent(&mixer);
        RegisterScenes();
        start();
    }
    // The order matters: the scene goes while the mixer is still registered, and the mixer is
    // unregistered before this member is destroyed. Settings::Apply comes after Prefs::UseMemory,
    // so what it sets is not taken from this test's settings file.
    void TearDown() override {
        if (SceneManager::current()) SceneManager::Unload();
        AudioMixer::SetCurrent(nullptr);
        Application::paused = false;
        Random::SetBaseSeed(std::nullopt);
        Prefs::UseMemory();
        LifetimeStats::UseMemory();
        Settings::Apply();
    }
    // What the game does at start: read the settings and the counts, then build the scene.
    Scene& start() {
        // A running game is ended as a real exit would end it, with ApplicationQuit while the
        // scene still exists, so that its progress reaches the save. A test that has unloaded the
        // scene itself skips this.
        if (SceneManager::current()) {
            SceneManager::current()->ApplicationQuit();
            SceneManager::Unload();
        }
        Prefs::UseFile(dir / "config" / "settings.json");
        LifetimeStats::UseFile(dir / "config" / "stats.json");
        Settings::Apply();
        SceneManager::LoadNow(kGameScene);
        frames(60);
        return *SceneManager::current();
    }
    static Scene& scene() { return *SceneManager::current(); }
    // A new game's first battle, played by the autoplayer through taps; its line.
    static std::vector<std::string> autoplayOneBattle() {
        // Unloads without ApplicationQuit, so the scene from SetUp is dropped and not ended like a
        // game that was played. The scene loaded below stays current on return, and the tests go
        // on with it.
        SceneManager::Unload();
        std::vector<std::string> lines;
        Autoplayer::Install(1, [&](const std::string& l) { lines.push_back(l); });
        SceneManager::LoadNow(kGameScene);
        HeadlessHost host;
        // A true result ends the run, so it stops in the frame in which the autoplayer finishes.
        host.afterFrame = [&](Scene&, long) { return Autoplayer::finished; };
        // The limit is 60 * 60 * 4 = 14,400 frames, four minutes at 60 frames a second; a battle
        // that hangs therefore fails the test and does not block it.
        host.Run(60L * 60 * 4);
        return lines;
    }
    static void frames(int n) {
        HeadlessHost host;
        host.Run(n);
    }
    // Takes the first match, root by root, and a root before what lies below it. Inactive objects
    // are found as well, which is why callers can ask activeSelf() of a closed panel. Gives null
    // if no object has the name.
    static GameObject* find(const std::string& name) {
        for (GameObject* r : scene().roots()) {
            if (r->name == name) return r;
            if (GameObject* d = GameObject::FindBelow(r, name)) return d;
        }
        return nullptr;
    }
    // Runs one frame after each tap, so that three taps are three separate presses. The ASSERTs
    // leave this helper alone: the calling test carries on after a failure.
    static void tap(const std::string& name, int times = 1) {
        GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(play::TapObject(scene(), *o)) << name << " cannot be tapped";
            frames(1);
        }
    }
    static std::string text(const std::string& name) {
        GameObject* o = find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        if (!t && o && o->FindChild("Text")) t = o->FindChild("Text")->GetComponent<Text>();
        return t ? t->text : "<none>";
    }
};

// Each screen rectangle (x0, y0, x1, y1) a battle-view control takes.
struct Box {
    std::string name;
    float x0, y0, x1, y1;
};
// Centres a box of the given size on the object's screen point; the size comes from the caller,
// not from the object. A point at (640, 100) with 168 by 168 gives x from 556 to 724 and y from 16
// to 184. Sizes must be positive, since overlap relies on x0 < x1 and y0 < y1.
Box uiBox(const std::string& name, GameObject* o, float w, float h) {
    Vec2 c = play::ScreenPointOf(*o);
    return {name, c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}
// Strict, so boxes that meet at an edge do not count as overlapping.
bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

TEST_F(Settled, EverySettingActsAtOnceAndSurvivesARestart) {
    tap("ButtonSettings");
    ASSERT_TRUE(find("SettingsDim")->activeSelf()) << "the gear opens the settings";

    tap("SettingMusicDown", 3);
    tap("SettingEffectsDown", 2);
    EXPECT_FLOAT_EQ(mixer.BusVolume(Bus::Music), 0.5f) << "from 80 %, three steps down";
    // Effects start at 100 %, so two steps of 10 % leave 0.8.
    EXPECT_FLOAT_EQ(mixer.BusVolume(Bus::Effects), 0.8f);
    EXPECT_EQ(find("MusicBar")->FindChild("Value")->GetComponent<Text>()->text, "50 %");
    // Mute works on the master volume and leaves the bus volumes as set: after the restart below
    // music is still at 0.5 while the master is at 0.
    tap("SettingMute");
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.0f) << "mute silences every bus";

    // Read before the hand changes, as the reference for both the tap and the restart further
    // down.
    const float barRight = find("SkillBar")->localPosition().x;
    tap("SettingHand");
    frames(1);
    EXPECT_LT(find("SkillBar")->localPosition().x, barRight) << "left-handed: the skill bar goes left";
    EXPECT_GT(find("AimUIShown")->localPosition().x, 0) << "and the launch control right";

    tap("SettingAimArc");
    EXPECT_FALSE(AimArc::Shown);
    tap("SettingSpeed");
    EXPECT_EQ(BattleSpeedControl::Chosen, 2);
    tap("SettingFrameCap");
    EXPECT_EQ(Application::targetFrameRate, 120) << "60 fps is the default; the next cap is 120";
    tap("SettingFullscreen");
    EXPECT_TRUE(Application::fullscreen);
    tap("SettingCues");
    EXPECT_TRUE(Cues::shown) << "element shapes show beside the colours";
    EXPECT_TRUE(find("FireNumbers")->child(0)->GetComponent<Text>()->cue) << "fire damage numbers carry their shape";
    EXPECT_FALSE(find("PlainNumbers")->child(0)->GetComponent<Text>()->cue) << "plain damage has no element";
    tap("ButtonSettingsDone");
    EXPECT_FALSE(find("SettingsDim")->activeSelf());

    // Another start of the game: everything is as the player left it.
    AimArc::Shown = true;
    // These globals are given other values by hand, so that finding the player's choices after
    // start() proves they were read from the file and had not simply stayed in memory.
    BattleSpeedControl::Chosen = 1;
    Application::fullscreen = false;
    mixer.SetBusVolume(Bus::Music, 1);
    mixer.SetMasterVolume(1);
    start();
    EXPECT_FLOAT_EQ(mixer.BusVolume(Bus::Music), 0.5f);
    EXPECT_FLOAT_EQ(mixer.BusVolume(Bus::Effects), 0.8f);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.0f);
    EXPECT_LT(find("SkillBar")->localPosition().x, barRight);
    EXPECT_FALSE(AimArc::Shown);
    EXPECT_EQ(BattleSpeedControl::Chosen, 2);
    EXPECT_EQ(Application::targetFrameRate, 120);
    EXPECT_TRUE(Application::fullscreen);
    EXPECT_TRUE(Cues::shown);
    std::ifstream in(dir / "config" / "settings.json");
    const auto j = nlohmann::json::parse(in);
    // The defaults passed to value() differ from what is expected, so a key missing from the file
    // fails the check.
    EXPECT_EQ(j.value("leftHanded", false), true);
    EXPECT_DOUBLE_EQ(j.value("musicVolume", 0.0), 0.5);
}

TEST(ElementCues, PicturesThatTellAnElementByColourCarryItsShape) {
    using art::ItemKind;
    // Starts at 1 because 0 is the case without an element, which must carry no mark; it is
    // checked after the loop.
    for (int e = 1; e < art::kElements; ++e) {
        SCOPED_TRACE(e);
        // Needed before the comparisons: if the mark were null, a picture with no cue would equal
        // it and pass.
        ASSERT_TRUE(art::GetElementMark(e));
        EXPECT_EQ(art::GetMagicOrb(e)->cue, art::GetElementMark(e));
        EXPECT_EQ(art::GetItemIcon(ItemKind::Core, e, 2)->cue, art::GetElementMark(e));
        EXPECT_EQ(art::GetItemIcon(ItemKind::Aura, e, 0)->cue, art::GetElementMark(e));
    }
    EXPECT_FALSE(art::GetMagicOrb(0)->cue);
    EXPECT_FALSE(art::GetItemIcon(ItemKind::Core, 0, 2)->cue);
    EXPECT_FALSE(art::GetItemIcon(ItemKind::Sword, 1, 2)->cue) << "weapons have no element";
}

// The panel's rows stand evenly spaced in every language, the last (the language) as well: the
// divider reaches down to it, and it keeps clear of the buttons at the panel's foot.
TEST_F(Settled, TheLanguageRowHasTheSpacingOfTheRowsAboveIt) {
    tap("ButtonSettings");
    frames(10);
    // Returns a value, so it cannot use ASSERT; a missing object is reported and an empty Rect
    // lets the remaining checks run.
    auto rect = [](const std::string& name) {
        GameObject* o = find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<Graphic>()->WorldRect() : Rect{};
    };
    auto middle = [](const Rect& r) { return r.y + r.h / 2; };
    // Each row of the left column: a control of it and its caption.
    const std::pair<const char*, const char*> rows[] = {{"SettingMusicDown", "MusicCaption"}, {"SettingEffectsDown", "EffectsCaption"},
                                                         {"SettingMute", "MuteCaption"},       {"SettingSpeed", "SpeedCaption"},
                                                         {"SettingAimArc", "AimArcCaption"},   {"SettingLanguage", "LanguageCaption"}};
    std::set<std::string> seen;
    // Each pass checks the language on show and then taps on to the next. As many passes as there
    // are languages, with as many different codes collected in seen, prove that the button skips
    // none.
    for (int k = 0; k < int(Lang::Known().size()); ++k) {
        const std::string code = Lang::Code();
        SCOPED_TRACE(code);
        seen.insert(code);
        // World y grows upwards, so an upper row minus the one below it is positive. The first two
        // rows set the distance for this language: with middles at 300 and 250 the step is 50, and
        // the third row must stand at 200.
        const float step = middle(rect(rows[0].first)) - middle(rect(rows[1].first));
        for (std::size_t i = 1; i < std::size(rows); ++i) {
            EXPECT_NEAR(middle(rect(rows[i - 1].first)) - middle(rect(rows[i].first)), step, 0.01f) << rows[i].first << " under " << rows[i - 1].first;
            // A caption's top, y + h, may reach the lower edge of the caption above but not pass
            // it, beyond a hundredth for rounding.
            const Rect caption = rect(rows[i].second), above = rect(rows[i - 1].second);
            EXPECT_LE(caption.y + caption.h, above.y + 0.01f) << rows[i].second << " clear of the caption above";
        }
        const Rect language = rect("SettingLanguage");
        // Looked up below the panel, because find() would take the first Divider anywhere in the
        // scene.
        const Rect divider = GameObject::FindBelow(find("SettingsPanel"), "Divider")->GetComponent<Graphic>()->WorldRect();
        EXPECT_LE(divider.y, middle(language)) << "the divider reaches down to the language row";
        const Rect foot = rect("ButtonStatistics");
        // The gap is measured from the top of the foot's button to the bottom of the language row:
        // a row 40 high needs at least 10.
        EXPECT_GE(language.y - (foot.y + foot.h), 0.25f * language.h) << "a clear gap above the foot's buttons";
        tap("SettingLanguage");
        frames(2);
    }
    EXPECT_EQ(seen.size(), Lang::Known().size()) << "each language was shown";
    // The language is global and outlives the scene, and other tests compare English texts.
    Lang::Use("en", GamePaths::assets / "lang");
}

// Play time is written with the units of the player's language, under a minute as well.
TEST_F(Settled, ThePlayTimeIsWrittenInTheUnitsOfTheLanguage) {
    // Added before the statistics are opened. Playing adds seconds of its own, so the test takes
    // the number from the screen and checks the unit alone.
    LifetimeStats::Add(LifetimeStats::Stat::PlaySeconds, 42);
    tap("ButtonSettings");
    tap("ButtonStatistics");
    frames(2);
    const std::string time = text(LifetimeStats::Key(LifetimeStats::Stat::PlaySeconds));
    ASSERT_EQ(time.substr(time.size() - 2), " s") << time;
    const struct {
        const char* code;
        const char* unit;
    } cases[] = {{"de", " s"}, {"es", " s"}, {"fr", " s"}, {"ja", "秒"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Lang::Use(c.code, GamePaths::assets / "lang"));
        const std::string shown = Lang::Tr(time);
        // Cuts the last two characters, blank and s, and puts the language's unit there: "42 s"
        // becomes "42秒". That is why the Japanese unit has no blank in front and the others do.
        EXPECT_EQ(shown, time.substr(0, time.size() - 2) + c.unit) << c.code;
    }
    Lang::Use("en", GamePaths::assets / "lang");
}

TEST_F(Settled, ThePauseMenuOpensTheSettingsAndResumingPutsThemAway) {
    Application::paused = true;  // as Escape does on any view
    // The flag is set directly, and the menu needs a frame to answer it before its button can be
    // tapped.
    frames(1);
    tap("ButtonPauseSettings");
    EXPECT_TRUE(find("SettingsDim")->activeSelf());
    tap("SettingEffectsUp");
    EXPECT_FLOAT_EQ(mixer.BusVolume(Bus::Effects), 1.0f) << "already full: it stays at 100 %";
    // Also proves that the tap above stored nothing over 100 %: from a hidden 1.1 this step would
    // give 1.0, not 0.9.
    tap("SettingEffectsDown");
    EXPECT_FLOAT_EQ(mixer.BusVolume(Bus::Effects), 0.9f) << "changes act while the game stands still";
    tap("ButtonStatistics");
    EXPECT_TRUE(find("StatsPanel")->activeSelf());
    tap("ButtonStatsBack");
    EXPECT_TRUE(find("SettingsPanel")->activeSelf());
    Application::paused = false;
    frames(1);
    EXPECT_FALSE(find("SettingsDim")->activeSelf()) << "settings opened from the pause go with it";
}

TEST_F(Settled, ABadFileIsKeptAsideAndBadValuesAreRefusedOneByOne) {
    // From here on no scene runs, so the files are read by Prefs alone and no game writes to them
    // in between.
    SceneManager::Unload();
    const fs::path file = dir / "config" / "settings.json";
    struct Case {
        const char* name;
        const char* content;
        bool keptAside;
        double music;  // what the game uses
        bool leftHanded;
        // Must be an empty string and not null for a good file, as its first character is read
        // below.
        const char* message;  // on standard error; none for a good file
    };
    // The file with volume 7 shows the refusal value by value: the volume falls back to 0.8 while
    // leftHanded from the same file is taken. The last file shows that an unknown key is passed
    // over without a message.
    const Case cases[] = {
        {"not JSON", "{\"musicVolume\": 0.3,", true, 0.8, false, "is not a settings file; kept as"},
        {"not an object", "[0.3]", true, 0.8, false, "is not a settings file; kept as"},
        {"volume out of range", R"({"musicVolume": 7, "leftHanded": true})", false, 0.8, true, "musicVolume must be a number from 0 to 1, got 7"},
        {"wrong kind", R"({"musicVolume": "loud", "leftHanded": 1})", false, 0.8, false, "leftHanded must be true or false, got 1"},
        {"cap between", R"({"frameRateCap": 10})", false, 0.8, false, "frameRateCap must be 0 or a whole number from 30 to 240, got 10"},
        {"good values", R"({"musicVolume": 0.3, "leftHanded": true, "someday": 1})", false, 0.3, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty directory, so that a file kept aside in an earlier case is not
        // counted again.
        fs::remove_all(dir / "config");
        fs::create_directories(dir / "config");
        // The unnamed stream is destroyed at the end of this statement, which writes and closes
        // the file before Prefs reads it.
        std::ofstream(file) << c.content;
        testing::internal::CaptureStderr();
        Prefs::UseFile(file);
        const std::string err = testing::internal::GetCapturedStderr();
        int aside = 0;
        // rfind with position 0 tests for a prefix, and the true result adds 1. What follows
        // "bad-" in the name is left open.
        for (const auto& e : fs::directory_iterator(dir / "config")) aside += e.path().filename().string().rfind("settings.json.bad-", 0) == 0;
        EXPECT_EQ(aside, c.keptAside ? 1 : 0);
        // Kept aside means moved: the file is gone from its own name.
        EXPECT_EQ(fs::exists(file), !c.keptAside);
        EXPECT_FLOAT_EQ(Settings::MusicVolume(), float(c.music));
        EXPECT_EQ(Settings::LeftHanded(), c.leftHanded);
        if (*c.message) {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
    EXPECT_FALSE(Prefs::SetNumber(pref::FrameRateCap, 10)) << "the game never stores a value it would refuse";
    EXPECT_FALSE(Prefs::SetNumber(pref::BattleSpeed, 4));
    EXPECT_TRUE(Prefs::SetNumber(pref::FrameRateCap, 0)) << "0 is no cap";
}

// Files made to cost the game its memory, its stack or its start: each is kept aside (or, for
// keys the game does not know, dropped), the game starts on the defaults and its save is written.
TEST_F(Settled, HostileSettingsAndStatisticsFilesCostNothingButThemselves) {
    SceneManager::Unload();
    // Holds a good volume of 0.3 before the deep part, yet 0.8 is expected: a file refused for its
    // depth gives none of its values.
    const std::string deep100k = R"({"musicVolume": 0.3, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string deep20k = R"({"x": )" + std::string(20000, '[') + std::string(20000, ']') + "}";
    // Flat, so it can be refused for its size alone: it grows to 2 * 1,048,576 = 2,097,152 bytes,
    // twice the limit. Its 4 battles must not show up in the counts.
    std::string bigArray = R"({"battles": 4, "x": [0)";
    while (bigArray.size() < (2u << 20)) bigArray += ",0";
    bigArray += "]}";
    // About half a megabyte and barely nested, so it stays under both limits: the file is
    // accepted, 0.3 is used and the unknown keys are dropped.
    const std::string unknown = R"({"musicVolume": 0.3, "notes": ")" + std::string(500000, 'n') + R"(", "more": {"a": [1, {"b": 2}]}})";
    struct Case {
        const char* what;
        const char* file;         // settings.json or stats.json
        std::string content;      // empty: a pipe
        bool keptAside;
        const char* because;      // on standard error
        double music;             // what the game then uses
    };
    const Case cases[] = {
        {"settings nested 100,000 deep", "settings.json", deep100k, true, "nested deeper than", 0.8},
        {"settings nested 20,000 deep", "settings.json", deep20k, true, "nested deeper than", 0.8},
        {"settings of 2 MB", "settings.json", bigArray, true, "more than the 1048576", 0.8},
        {"settings with keys the game does not know", "settings.json", unknown, false, "", 0.3},
        {"a pipe as settings", "settings.json", "", true, "not a regular file", 0.8},
        {"statistics nested 100,000 deep", "stats.json", deep100k, true, "nested deeper than", 0.8},
        {"statistics of 2 MB", "stats.json", bigArray, true, "more than the 1048576", 0.8},
        {"a pipe as statistics", "stats.json", "", true, "not a regular file", 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both directories go, so that neither a file kept aside nor a save from the case before
        // can satisfy the checks.
        fs::remove_all(dir / "config");
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "config");
        const fs::path file = dir / "config" / c.file;
        // Opening a pipe for reading normally waits for a writer, and none comes here. The game
        // has to notice the kind of file first, or start() would hang.
        if (c.content.empty()) ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else std::ofstream(file) << c.content;
        // The capture spans the whole start with its 60 frames, so the case without a complaint
        // looks for the file's path in the output and does not demand that the output be empty.
        testing::internal::CaptureStderr();
        start();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FLOAT_EQ(Settings::MusicVolume(), float(c.music));
        EXPECT_EQ(LifetimeStats::Get(LifetimeStats::Stat::Battles), 0);
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir / "config")) aside += e.path().filename().string().rfind(std::string(c.file) + ".bad-", 0) == 0;
        EXPECT_EQ(aside, c.keptAside ? 1 : 0);
        if (*c.because) {
            EXPECT_NE(err.find(file.string() + " is not a "), std::string::npos) << err;
            EXPECT_NE(err.find(c.because), std::string::npos) << err;
        } else {
            EXPECT_EQ(err.find(file.string()), std::string::npos) << err;
        }
        // What the game writes back holds only what it knows, and the save is written beside it.
        tap("ButtonSettings");
        // Changes a value so that the settings are written; the pause below is what brings the
        // game to write its save.
        tap("SettingMusicDown");
        scene().ApplicationPause(true);
        EXPECT_TRUE(fs::is_regular_file(dir / "data" / "save.dat"));
        for (const char* written : {"settings.json", "stats.json"}) {
            // A file that was moved aside need not have been written anew, so a missing one is
            // passed over here.
            if (!fs::exists(dir / "config" / written)) continue;
            EXPECT_TRUE(fs::is_regular_file(dir / "config" / written)) << written;
            // Far less than the 500,000 characters of the unknown note, so carrying it over would
            // show at once.
            EXPECT_LT(fs::file_size(dir / "config" / written), 1000u) << written;
        }
        std::ifstream in(dir / "config" / "settings.json");
        const nlohmann::json back = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(back.contains("notes") || back.contains("more") || back.contains("x")) << back.dump();
        EXPECT_FALSE(fs::exists(dir / "config" / "settings.json.tmp"));
        // Leaves no current scene, so the next start() skips ApplicationQuit and this game writes
        // nothing into the next case's fresh directories.
        SceneManager::Unload();
    }
}

TEST_F(Settled, LeftHandedControlsFitAndTheAutoplayerStillWins) {
    // Set before the scene is loaded again, so the battle begins with the left-handed layout.
    Prefs::SetBool(pref::LeftHanded, true);
    SceneManager::Unload();
    std::vector<std::string> lines;
    std::vector<Box> boxes;
    std::vector<std::string> clashes;
    Autoplayer::Install(1, [&](const std::string& l) { lines.push_back(l); });
    SceneManager::LoadNow(kGameScene);
    HeadlessHost host;
    // Runs after each frame: it records clashes all the time, measures the controls once in
    // mid-battle, and ends the run when the autoplayer has finished.
    host.afterFrame = [&](Scene&, long) {
        // Out of a battle the start and castle buttons take the bottom right, where the launch
        // control stands left-handed: never both at once.
        const Box ring = uiBox("launch ring", find("LunchGauge"), 168, 168);
        for (const char* name : {"ButtonBattle", "ButtonCastle"}) {
            // Screen y grows upwards from 0 at the bottom edge, so ring.y1 > 0 means that part of
            // the ring is in view; a ring that has slid out below covers nothing.
            GameObject* b = find(name);
            if (b && b->activeInHierarchy() && ring.y1 > 0 && overlap(ring, uiBox(name, b, 200, 70)) )
                clashes.push_back(std::string(name) + " at t=" + std::to_string(Time::time) + " ring top " + std::to_string(ring.y1) + " fighting " + std::to_string(StageCurrent::IsItFighting) + " click " + std::to_string(ButtonStartBattle::Clickable));
        }
        // Mid-battle, once everything has slid into place: where each control is.
        if (boxes.empty() && StageCurrent::IsItFighting && StageCurrent::NowTime > 3) {
            // The order is relied on after the run: index 0 is the ring, 1 to 7 are the skill
            // buttons, 8 is the inventory, and any way home follows.
            boxes.push_back(uiBox("launch ring", find("LunchGauge"), 168, 168));
            for (int i = 0; i < 7; ++i) boxes.push_back(uiBox("skill " + std::to_string(i), find("SkillButton" + std::to_string(i)), 84, 110));
            boxes.push_back(uiBox("inventory", find("ButtonInventory"), 100, 100));
            // The battle view's way home, on the ground at the left.
            for (int i = 0; i < find("NavigationMarkers")->childCount(); ++i) {
                GameObject* m = find("NavigationMarkers")->child(i);
                Vec2 at = play::ScreenPointOf(*m);
                // Markers outside the view or more than 200 pixels up are not the one meant, so
                // they are left out.
                if (at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 200) boxes.push_back(uiBox("way home", m, 92, 92));
            }
        }
        return Autoplayer::finished;
    };
    host.Run(60L * 60 * 4);
    // One battle was asked for, and it reports one line; none means the run hit its frame limit.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("won"), std::string::npos) << lines[0];
    EXPECT_TRUE(clashes.empty()) << "the launch control covers " << (clashes.empty() ? "" : clashes.front()) << " (" << clashes.size() << " frames) " << (clashes.empty() ? "" : clashes.back());
    // The ring, seven skills and the inventory make nine; the way home comes on top if it is in
    // view. It also guards the fixed indices used below.
    ASSERT_GE(boxes.size(), 9u);
    for (const Box& b : boxes) {
        EXPECT_GE(b.x0, 0) << b.name;
        EXPECT_LE(b.x1, 1280) << b.name;
    }
    // Compares each pair once, as k starts after i: ten boxes make 45 pairs.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t k = i + 1; k < boxes.size(); ++k) EXPECT_FALSE(overlap(boxes[i], boxes[k])) << boxes[i].name << " and " << boxes[k].name;
    // boxes[7] is the seventh skill button, the last one added.
    EXPECT_GT(boxes[0].x0, boxes[7].x1) << "the launch control is right of the whole skill bar";
    // The flag is static and outlives the test, so it is set here even if the run stopped at its
    // frame limit.
    Autoplayer::finished = true;
}

TEST_F(Settled, AWonBattleIsCountedAndTheCountsOutliveTheSave) {
    const std::vector<std::string> lines = autoplayOneBattle();
    ASSERT_EQ(lines.size(), 1u);
    using S = LifetimeStats::Stat;
    EXPECT_EQ(LifetimeStats::Get(S::Battles), 1);
    EXPECT_EQ(LifetimeStats::Get(S::Victories), 1) << lines[0];
    EXPECT_EQ(LifetimeStats::Get(S::Defeats), 0);
    EXPECT_EQ(LifetimeStats::Get(S::EnemiesDefeated), 10) << "stage 1 sends ten";
    // Coins spent during the battle are still earned, so the count may be above the money held but
    // not below it.
    EXPECT_GE(LifetimeStats::Get(S::CoinsEarned), PlayerInfor::Money) << "everything held was earned in this game";
    EXPECT_GT(LifetimeStats::Get(S::CoinsEarned), 0);
    EXPECT_EQ(LifetimeStats::Get(S::HighestStage), 2);
    EXPECT_GT(LifetimeStats::Get(S::PlaySeconds), 20);

    // The next start brings the money back from the save: nothing of it is earned again.
    Autoplayer::finished = true;
    // Read before the restart, since loading the save sets the money again and must not add to
    // this count.
    const std::int64_t earned = LifetimeStats::Get(S::CoinsEarned);
    start();
    // With no money in the save the next check would pass without proving anything.
    ASSERT_GT(PlayerInfor::Money, 0);
    EXPECT_EQ(LifetimeStats::Get(S::CoinsEarned), earned);

    // A new game (no save) keeps the counts: they live beside the settings.
    fs::remove_all(dir / "data");
    start();
    EXPECT_EQ(LifetimeStats::Get(S::Battles), 1);
    EXPECT_EQ(LifetimeStats::Get(S::EnemiesDefeated), 10);
    tap("ButtonSettings");
    tap("ButtonStatistics");
    // The value texts are found under the same names that LifetimeStats::Key gives for the counts.
    EXPECT_EQ(text("battles"), "1");
    EXPECT_EQ(text("enemiesDefeated"), "10");
    EXPECT_EQ(text("highestStage"), "2");
    // The coins earned read as the money display writes them, not as a bare run of digits.
    ASSERT_GE(earned, 1000) << "a won first stage pays more than a thousand";
    EXPECT_EQ(text("coinsEarned"), MoneyUnitControl::FormatNumber(earned));
}

TEST_F(Settled, HintsComeBackWhenAskedAndNeverShowUnaskedPastTheFirstStage) {
    const std::vector<std::string> lines = autoplayOneBattle();
    // The hints depend on the stage, so the test makes sense only if the battle was won and the
    // second stage is open.
    ASSERT_EQ(PlayerInfor::Stage, 2) << (lines.empty() ? "" : lines[0]);
    Autoplayer::finished = true;

    // The same save with settings of their own (a new machine): this player needs no hints.
    fs::remove_all(dir / "config");
    start();
    // Points into the current scene and is valid until the next start(), which is why the last
    // check looks the object up again.
    auto* guide = find("FirstSteps")->GetComponent<FirstSteps>();
    EXPECT_EQ(guide->step(), FirstSteps::Step::Done);
    // Only the first level-up's hints may show, for the coins of the first win.
    EXPECT_TRUE(!find("FirstStepHint")->activeSelf() || guide->levelUpStep() != FirstSteps::Step::Done);

    tap("ButtonSettings");
    tap("SettingHints");
    // Compared in English, the language the tests run in.
    EXPECT_EQ(text("HintsNote"), "The hints start again.");
    tap("ButtonSettingsDone");
    frames(30);
    EXPECT_NE(guide->step(), FirstSteps::Step::Done);
    EXPECT_TRUE(find("FirstStepHint")->activeSelf()) << "the hints show again at once";
    start();
    EXPECT_NE(find("FirstSteps")->GetComponent<FirstSteps>()->step(), FirstSteps::Step::Done) << "and after a restart, until done";
}

}  // namespace
