// goo-garrison: the game in a window, or headless for tests, simulations and benchmarks.
#include "platform/engine/Lang.h"
#include <CLI/CLI.hpp>
#include <SDL_log.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/ads/LocalRewardedVideo.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/InputLog.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/WindowHost.h"
#include "platform/engine/SceneManager.h"
#include "platform/util/MemoryBudget.h"
#include "platform/util/Random.h"
#include "records/SaveButtonForExample.h"
#include "aids/LifetimeStats.h"
#include "aids/Prefs.h"
#include "aids/Settings.h"
#include "records/SaveSystem.h"
#include "autoplay/Autoplay.h"
#include "scenes/ItemsBuilder.h"
#include "scenes/Scenes.h"
#include "art/Sprites.h"

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

// Interrupt, terminate and hang-up (the terminal closed) all end the game the ordinary way, with
// its final save. A file-size limit makes a write fail instead of killing the game unsaved.
void installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(sig, &sa, nullptr);
        sigaddset(&stops, sig);
    }
    // A starter may have blocked them; one sent before the handlers were there comes now.
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

// The save on quit is the last chance to keep the session: when it fails, say where and why.
int withFinalSave(int status) {
    if (SaveButtonForExample::LastSaveError.empty()) return status;
    std::cerr << "goo-garrison: " << SaveButtonForExample::LastSaveError << "\n";
    return 1;
}

// --memory-stats: what the run's caches held against their budget, and the process's own peak.
void printMemoryStats() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::cout << "{\"rss_peak_MB\": " << double(ru.ru_maxrss) / 1024.0 << ", \"caches\": " << gg::MemoryBudget::Json() << "}" << std::endl;
}

fs::path defaultConfigDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "goo-garrison";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "goo-garrison";
    return {};
}

// Where pictures drawn once are kept for the next start; empty when there is no home.
fs::path defaultCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "goo-garrison";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "goo-garrison";
    return {};
}

// Pictures of this version of the drawing code go in their own folder; other versions' are dropped.
void usePictureCache() {
    fs::path root = defaultCacheDir();
    if (root.empty()) return;
    const std::string mine = "pictures-" + std::string(art::GeneratorVersion());
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.rfind("pictures-", 0) == 0 && n != mine) fs::remove_all(it->path(), ec);
    }
    art::SetCacheDirectory(root / mine);
}

// Why a folder the game reads from cannot be one; empty when it is a folder or does not exist yet.
std::string folderProblem(const fs::path& dir) {
    if (dir.empty()) return {};
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return "cannot be looked into: " + ec.message();
    if (fs::exists(st) && !fs::is_directory(st)) return "is not a folder";
    return {};
}

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "goo-garrison";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "goo-garrison";
    return fs::current_path() / "goo-garrison-data";
}

// A whole number of at least zero, with a message a person can read.
const CLI::Validator kCount(
    [](std::string& s) -> std::string {
        std::size_t used = 0;
        long long v = 0;
        try {
            v = std::stoll(s, &used);
        } catch (...) {
            return "expected a whole number, got '" + s + "'";
        }
        if (used != s.size()) return "expected a whole number, got '" + s + "'";
        if (v < 0) return "must be 0 or more, got " + s;
        return {};
    },
    "N");

// A seed is any value of 64 bits, written as a whole number from 0 to 18446744073709551615: a
// sign or a larger number would be wrapped into another seed and play another game.
const CLI::Validator kSeed(
    [](std::string& s) -> std::string {
        const bool digits = !s.empty() && s.size() <= 20 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || (s.size() == 20 && s > "18446744073709551615"))
            return "expected a whole number from 0 to 18446744073709551615, got '" + s + "'";
        return {};
    },
    "S");

// Content beside the program, where an installation puts it (bin/../share/goo-garrison, wherever
// the prefix is), in the source tree above a build tree, or where this program was built from.
fs::path findAssets(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    const fs::path bin = exe.parent_path();
    for (fs::path dir : {bin / "assets", (bin / GG_ASSETS_FROM_BIN).lexically_normal(), bin.parent_path().parent_path() / "assets",
                         fs::path(GG_SOURCE_ASSETS)})
        if (fs::is_directory(dir, ec)) return dir;
    return fs::path(GG_SOURCE_ASSETS);
}

// --record: the record starts with what the run starts from; a run without a seed gets one, so
// that it can be played again.
bool startRecording(const std::string& file, std::optional<std::uint64_t>& seed, const std::string& scene, const std::string& ads,
                    std::string& error) {
    if (!seed) {
        std::random_device rd;
        seed = ((std::uint64_t(rd()) << 32) ^ rd()) & ((std::uint64_t(1) << 53) - 1);  // exact in any JSON reader
    }
    gg::ReplayStart start;
    start.version = GG_VERSION;
    start.seed = *seed;
    start.save = SaveSystem::Checksum(GamePaths::SaveFile());
    start.scene = scene;
    start.ads = ads == "on";
    start.settings = nlohmann::json::parse(Prefs::Snapshot());
    return gg::InputLog::Record(file, start, &error);
}

// --replay: only on the game and the save it was recorded with; the run takes its seed, first
// scene, adverts and settings from it.
bool startReplay(const std::string& file, std::optional<std::uint64_t>& seed, std::string& scene, std::string& ads, std::string& error) {
    if (!gg::InputLog::Load(file, &error)) return false;
    const gg::ReplayStart& start = gg::InputLog::Start();
    const auto refuse = [&](const std::string& why) {
        error = "replay " + file + ": " + why + "; nothing was played";
        gg::InputLog::Close();
        return false;
    };
    if (start.version != GG_VERSION) return refuse("it was recorded with version " + start.version + " of the game, this is version " GG_VERSION);
    const std::optional<std::string> save = SaveSystem::Checksum(GamePaths::SaveFile());
    const std::string here = GamePaths::SaveFile().string();
    if (save != start.save) {
        if (!start.save) return refuse("it starts from a new game, but there is a save at " + here);
        if (!save) return refuse("it starts from the save with checksum " + *start.save + ", but there is no save at " + here);
        return refuse("it starts from the save with checksum " + *start.save + ", but the save at " + here + " has checksum " + *save);
    }
    seed = start.seed;
    scene = start.scene;
    ads = start.ads ? "on" : "off";
    // The recorded settings, for this run only; a replay is not play, so it counts in no statistics.
    Prefs::UseSnapshot(start.settings.dump(), "replay " + file + " settings");
    LifetimeStats::UseMemory();
    return true;
}

// The end of a recorded or replayed run, once its final save is written: a record ends with
// that save's checksum, and a replay that played to its end must have come to the same save.
// Returns the message when it did not.
std::string endRecordOrReplay(const std::string& replay) {
    std::string diverged;
    if (gg::InputLog::Replaying() && gg::InputLog::Finished() && gg::InputLog::RecordedEndSave()) {
        const std::optional<std::string> save = SaveSystem::Checksum(GamePaths::SaveFile());
        if (save != gg::InputLog::RecordedEndSave())
            diverged = "replay " + replay + ": the run did not end as recorded (its save has checksum " + save.value_or("none") +
                       ", the recorded run's " + *gg::InputLog::RecordedEndSave() +
                       "): its seed or settings are not the ones it was recorded with";
    }
    gg::InputLog::Close(gg::InputLog::Recording() ? SaveSystem::Checksum(GamePaths::SaveFile()) : std::nullopt);
    return diverged;
}

// Everything the command line can set.
struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string sceneName = "title";
    std::string screenshot;
    std::optional<long> autoplay;
    std::string dumpSave;
    std::string exportSave, importSave;
    std::string record, replay;
    std::string ads = "on";
    std::string player = "expert";
    std::string configDir;
    std::string renderer = "auto";
    std::string language;
    bool stats = false;
    bool memoryStats = false;
    bool missingTexts = false;
};

void addOptions(CLI::App& app, Options& o) {
    app.set_version_flag("--version", GG_VERSION, "Print the game's version (as input records name it) and exit");
    app.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames)");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(kCount);
    app.add_option("--seed", o.seed, "Base seed for every random generator, for repeatable runs")->check(kSeed);
    app.add_option("--data-dir", o.dataDir, "Directory of the save file (default: $XDG_DATA_HOME/goo-garrison)");
    app.add_option("--scene", o.sceneName, "First scene: title or game")->check(CLI::IsMember({"title", "game"}));
    auto* autoplayOpt = app.add_option("--autoplay", o.autoplay, "Let a simple player play N battles, one line each")->check(kCount);
    app.add_option("--player", o.player,
                   "How the --autoplay player plays: novice (slow, aims roughly, follows the hints), casual, or expert (exact; the default)")
        ->check(CLI::IsMember({"novice", "casual", "expert"}));
    app.add_option("--config-dir", o.configDir,
                   "Directory of the settings file (default in the window: $XDG_CONFIG_HOME/goo-garrison; headless runs keep "
                   "settings for the run only unless this is given)");
    app.add_flag("--stats", o.stats, "Print the lifetime statistics (from the settings directory) as JSON and exit");
    app.add_flag("--memory-stats", o.memoryStats, "At the end of the run, print as JSON what the picture and sound caches held against their budget");
    app.add_option("--dump-save", o.dumpSave, "Print the save file FILE as JSON and exit")->type_name("FILE");
    auto* exportOpt = app.add_option("--export-save", o.exportSave, "Write a copy of the save file to FILE and exit")->type_name("FILE");
    app.add_option("--import-save", o.importSave, "Check FILE, keep the current save as a backup, make FILE the save and exit")
        ->type_name("FILE")
        ->excludes(exportOpt);
    auto* recordOpt = app.add_option("--record", o.record, "Write every input of the run to FILE (JSON lines), to replay it")->type_name("FILE");
    app.add_option("--replay", o.replay, "Play the input recorded in FILE on the same start save, then quit")
        ->type_name("FILE")
        ->excludes(recordOpt)
        ->excludes(autoplayOpt);
    app.add_option("--ads", o.ads, "Rewarded adverts: on, or off (the advert button never shows)")->check(CLI::IsMember({"on", "off"}));
    app.add_option("--renderer", o.renderer,
                   "How the window draws: auto (GL on a GPU, else SDL's software renderer), accelerated or software; "
                   "GG_RENDERER sets the same")
        ->check(CLI::IsMember({"auto", "accelerated", "software"}));
    app.add_option("--language", o.language, "Play in this language (" + gg::Lang::KnownList() + "); else the settings', else the environment's")
        ->type_name("CODE");
    app.add_flag("--missing-texts", o.missingTexts,
                 "For translators: at the end of the run, print as JSON lines the texts shown that the language in use has no "
                 "translation for (play in the window, or with --headless --autoplay N)");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to FILE as PNG (needs the window; works without a display)");
}

// --stats: the lifetime statistics from the settings folder, as JSON.
int printStats(const fs::path& settingsDir) {
    // Zeros from a folder that cannot be read would look like a player who never played.
    if (const std::string why = folderProblem(settingsDir); !why.empty()) {
        std::cerr << "goo-garrison: no statistics read: the settings folder " << settingsDir.string() << " " << why << "\n";
        return 1;
    }
    if (!settingsDir.empty()) LifetimeStats::UseFile(settingsDir / "stats.json");
    std::cout << LifetimeStats::ToJson().dump(2) << "\n";
    return 0;
}

// --import-save: checked against the catalogues before it replaces the save.
int importSaveFile(const std::string& file) {
    SaveBounds bounds;
    try {
        bounds = CatalogueBounds();
    } catch (const std::exception& e) {
        std::cerr << "goo-garrison: " << file << " not imported, the save is unchanged: " << e.what() << "\n";
        return 1;
    }
    return ImportSave(file, GamePaths::SaveFile(), std::cout, std::cerr, bounds);
}

// Everything a run needs before its first scene: settings, a record or replay, the seed, the
// adverts, the pictures and the scenes. A replay takes its seed, scene and adverts from its record.
// False, with the reason, when a record or replay cannot start.
bool prepareRun(Options& o, const fs::path& settingsDir, std::string& error) {
    if (!settingsDir.empty()) {
        Prefs::UseFile(settingsDir / "settings.json");
        LifetimeStats::UseFile(settingsDir / "stats.json");
    } else {
        Prefs::UseMemory();
        LifetimeStats::UseMemory();
    }
    if (!o.record.empty() || !o.replay.empty()) {
        if (!(o.record.empty() ? startReplay(o.replay, o.seed, o.sceneName, o.ads, error) : startRecording(o.record, o.seed, o.sceneName, o.ads, error)))
            return false;
    }
    Settings::Apply();
    if (o.missingTexts) gg::Lang::NoteMissing(true);
    gg::Random::SetBaseSeed(o.seed);

    gg::LocalRewardedVideo::Settings adSettings;
    adSettings.enabled = o.ads == "on";
    adSettings.words = [](std::string_view english) { return gg::Lang::Tr(english); };
    gg::Advertising::Install(std::make_unique<gg::LocalRewardedVideo>(adSettings));

    // Pictures are made on worker threads while the scene is built; the build waits only for
    // those it takes, and a second start reads them from the cache.
    usePictureCache();
    art::MakeAllInBackground(int(std::clamp(std::thread::hardware_concurrency(), 2u, 9u)) - 1);

    RegisterScenes();
    if (o.autoplay)
        Autoplayer::Install(
            int(std::min(*o.autoplay, 1000000L)), [](const std::string& line) { std::cout << line << std::endl; },
            auto_moves::PlayerKindNamed(o.player).value_or(auto_moves::PlayerKind::Expert));
    return true;
}

// --missing-texts: one JSON string a line, ready to be made catalogue keys.
void printMissingTexts() {
    if (gg::Lang::Code() == "en") {
        std::cerr << "goo-garrison: --missing-texts needs another language than English (--language CODE)\n";
        return;
    }
    std::cerr << "goo-garrison: " << gg::Lang::Missing().size() << " texts shown without a translation in " << gg::Lang::Code() << "\n";
    for (const std::string& text : gg::Lang::Missing()) std::cout << nlohmann::json(text).dump() << "\n";
    std::cout << std::flush;
}

// The game in a window (offscreen without a display).
int runInWindow(const Options& o, int firstScene) {
    gg::WindowHost window;
    window.stop = [&](gg::Scene&, long) { return g_stop != 0 || (o.autoplay && Autoplayer::finished) || gg::InputLog::Finished(); };
    gg::WindowHost::Options opt;
    opt.frames = o.frames ? *o.frames : -1;
    opt.icon = [] { return art::DrawAppIcon(64); };
    opt.screenshot = o.screenshot;
    opt.fixedFrameTime = o.frames.has_value() && !o.screenshot.empty();
    // Built while the window opens; pictures made by their size alone are drawn in turn, those
    // the first frame shows first.
    opt.prepare = [&] {
        gg::SceneManager::LoadNow(firstScene);
        art::DrawFirst(gg::PicturesInView(*gg::SceneManager::current()));
    };
    // A recorded or replayed run steps as a headless one does, so the two end alike.
    opt.paced = gg::InputLog::Recording() || gg::InputLog::Replaying();
    opt.renderer = o.renderer == "software"      ? gg::RenderBackend::Software
                   : o.renderer == "accelerated" ? gg::RenderBackend::Accelerated
                                               : gg::RenderBackend::Auto;
    int status = window.Run(opt);
    if (const std::string diverged = endRecordOrReplay(o.replay); !diverged.empty()) {
        std::cerr << "goo-garrison: " << diverged << "\n";
        status = 1;
    }
    art::KeepListOfAskedPictures();
    if (o.memoryStats) printMemoryStats();
    if (o.missingTexts) printMissingTexts();
    return withFinalSave(status);
}

// The game without a window, in fixed frames.
int runHeadless(const Options& o, int firstScene) {
    if (!o.screenshot.empty()) {
        std::cerr << "goo-garrison: --screenshot needs the window (leave out --headless; without a display it draws offscreen)\n";
        return 2;
    }
    try {
        gg::SceneManager::LoadNow(firstScene);
    } catch (const std::exception& e) {
        std::cerr << "goo-garrison: " << e.what() << "\n";
        return 1;
    }
    if (!o.frames && !o.autoplay && o.replay.empty())
        std::cerr << "goo-garrison: headless without --frames, --autoplay or --replay: runs until Ctrl-C or SIGTERM\n";
    gg::HeadlessHost host;
    host.afterFrame = [&](gg::Scene& s, long) {
        if (o.missingTexts) gg::LookUpShownLabels(s);  // nothing is drawn to look them up
        return g_stop != 0 || (o.autoplay && Autoplayer::finished);
    };
    host.Run(o.frames ? *o.frames : -1);
    if (auto* s = gg::SceneManager::current()) s->ApplicationQuit();
    const std::string diverged = endRecordOrReplay(o.replay);
    gg::SceneManager::Unload();
    art::KeepListOfAskedPictures();
    if (o.memoryStats) printMemoryStats();
    if (o.missingTexts) printMissingTexts();
    if (!diverged.empty()) {
        std::cerr << "goo-garrison: " << diverged << "\n";
        return withFinalSave(1);
    }
    return withFinalSave(0);
}

}  // namespace

int main(int argc, char** argv) {
    installSignalHandlers();
    gg::SetLogSink([](std::string_view line) { std::cerr << "goo-garrison: " << line << std::endl; });
    // What the window, sound and drawing layers say through SDL names the program like the rest.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char* message) { std::fprintf(stderr, "goo-garrison: %s\n", message); },
                             nullptr);
    CLI::App app{"Goo Garrison: raise slimes, hold the castle.", "goo-garrison"};
    Options o;
    addOptions(app, o);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "goo-garrison: " << e.what() << "\ngoo-garrison: see goo-garrison --help for the options\n" << std::flush;
        return 2;
    }

    // The file tools run and exit before anything of the game starts.
    if (!o.language.empty() && !gg::Lang::IsKnown(o.language)) {
        std::cerr << "goo-garrison: unknown language " << o.language << "; known languages: " << gg::Lang::KnownList() << "\n";
        return 2;
    }
    Settings::languageOverride = o.language;
    if (!o.dumpSave.empty()) return DumpSave(o.dumpSave, std::cout, std::cerr);
    gg::MemoryBudget::TuneAllocator();
    // The settings and the statistics beside them: the given directory, else the player's own in
    // the window (and for --stats); headless runs keep both for the run only unless asked.
    const fs::path settingsDir = !o.configDir.empty() ? fs::path(o.configDir) : !o.headless || o.stats ? defaultConfigDir() : fs::path();
    if (o.stats) return printStats(settingsDir);
    GamePaths::assets = findAssets(argv[0]);
    GamePaths::dataDir = o.dataDir.empty() ? defaultDataDir() : fs::path(o.dataDir);
    if (!o.exportSave.empty()) return ExportSave(GamePaths::SaveFile(), o.exportSave, std::cout, std::cerr);
    if (!o.importSave.empty()) return importSaveFile(o.importSave);

    if (std::string error; !prepareRun(o, settingsDir, error)) {
        std::cerr << "goo-garrison: " << error << "\n";
        return 1;
    }
    const int firstScene = o.sceneName == "game" ? kGameScene : kTitleScene;
    return o.headless ? runHeadless(o, firstScene) : runInWindow(o, firstScene);
}
