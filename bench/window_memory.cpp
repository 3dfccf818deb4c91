// Peak memory of a whole session in a window: the title, the home field, placing the slimes on the
// castle, a battle, the inventory, the slime creator and a raid, played through pointer events as
// the autoplayer plays. Each session runs in a fresh process of this program (`--session`), so that
// its peak is its own; the benchmark reports the session's peak and each part's, with what the
// caches held against their budget. The window is the display's (a virtual one: Xvfb), or one
// this program starts on Xvfb when there is none and Xvfb is installed, else SDL's offscreen one.
// The renderer is the game's default; `--renderer=accelerated|software` picks one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battle/ButtonStartBattle.h"
#include "battle/StageCurrent.h"
#include "items/Inventories.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/WindowHost.h"
#include "platform/util/MemoryBudget.h"
#include "platform/util/Random.h"
#include "presentation/CameraControl.h"
#include "aids/Prefs.h"
#include "aids/LifetimeStats.h"
#include "records/Records.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayMoves.h"
#include "autoplay/PlayerInput.h"
#include "scenes/Scenes.h"
#include "art/Sprites.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace gg;

namespace {

const fs::path kRoot = fs::temp_directory_path() / ("gg-bench-window-memory-" + std::to_string(getpid()));
std::string g_renderer = "auto";

long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return 0;
}

// The parts of the session and the peak of each (the kernel's high-water mark, set back at the
// start of each part).
std::vector<std::pair<std::string, double>> g_parts;
std::string g_part;
double g_sessionPeak = 0;

void endPart() {
    if (g_part.empty()) return;
    const double peak = double(statusKb("VmHWM")) / 1024.0;
    g_parts.emplace_back(g_part, peak);
    g_sessionPeak = std::max(g_sessionPeak, peak);
    g_part.clear();
}

void beginPart(const std::string& name) {
    endPart();
    g_part = name;
    std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again from now
}

bool g_done = false;

// The part of the session after the title, on the game scene.
class Tour : public BehaviourOf<Tour> {
public:
    void Start() override { StartSequence(Play()); }

private:
    Sequence waitFor(double seconds) { co_await WaitSeconds{seconds}; }

    Sequence tap(GameObject* o, double patience = 2.0) {
        bool ok = false;
        co_await auto_moves::TapWhenReachable(*gameObject().scene(), Ref<GameObject>(o), patience, ok);
    }

    // By the arrows at the view's edges, as a player walks.
    Sequence walkTo(int view) {
        Scene& s = *gameObject().scene();
        static constexpr int order[] = {4, 3, 1, 0, 2};
        auto at = [](int v) {
            for (int i = 0; i < 5; ++i)
                if (order[i] == v) return i;
            return 3;
        };
        for (int tries = 0; tries < 8 && CameraController::CameraPosition != view; ++tries) {
            const int here = at(CameraController::CameraPosition);
            const int next = order[here + (at(view) < here ? -1 : 1)];
            if (GameObject* markers = s.Find("NavigationMarkers"))
                for (int i = 0; i < markers->childCount(); ++i) {
                    auto* move = markers->child(i)->GetComponent<CameraMove01>();
                    if (move && move->Position == next && play::TapObject(s, *markers->child(i))) break;
                }
            co_await auto_moves::Frames(80);
        }
    }

    Sequence fight(Autoplayer& player, double most) {
        Scene& s = *gameObject().scene();
        const double until = Time::time + most;
        while (StageCurrent::IsItFighting && Time::time < until) co_await auto_moves::FightStep(player, until);
        if (StageCurrent::IsItFighting) co_await tap(s.Find("ButtonGiveUp"));
        while (StageCurrent::IsItFighting) co_await NextFrame{};
        for (int i = 0; i < 60 * 10 && !ButtonStartBattle::Clickable; ++i) co_await auto_moves::AfterBattleStep(player);
        co_await waitFor(2.0);
        if (GameObject* card = s.Find("ResultsCard")) play::TapObject(s, *card);
        co_await waitFor(1.0);
    }

    Sequence Play() {
        Scene& s = *gameObject().scene();
        Autoplayer* player = s.Find("Autoplayer") ? s.Find("Autoplayer")->GetComponent<Autoplayer>() : nullptr;
        beginPart("home");
        co_await waitFor(4.0);
        if (!player) {
            g_done = true;
            co_return;
        }
        beginPart("placement");
        co_await auto_moves::PrepareForBattle(*player);
        co_await waitFor(1.0);
        beginPart("battle");
        co_await tap(s.Find("ButtonBattle"));
        for (int i = 0; i < 60 * 3 && !StageCurrent::IsItFighting; ++i) co_await NextFrame{};
        co_await fight(*player, 40.0);
        beginPart("inventory");
        co_await tap(s.Find("ButtonInventory"));
        co_await waitFor(1.5);
        for (const char* tab : {"TabMaterials", "TabEquipment", "TabCores"}) {
            co_await tap(GameObject::FindBelow(s.Find("InventoryUI"), tab), 1.0);
            co_await waitFor(1.0);
        }
        co_await tap(s.Find("ButtonInventory"));
        co_await waitFor(1.0);
        beginPart("creator");
        co_await walkTo(3);
        co_await tap(s.Find("Creator"));
        co_await waitFor(3.0);
        co_await tap(GameObject::FindBelow(s.Find("SlimeCreatorUI"), "ButtonCloseCreator"));
        co_await waitFor(1.0);
        co_await walkTo(0);
        beginPart("raid");
        // The first boss's token, as a player who crafted it holds it.
        if (GameObject* db = s.Find("DatabaseMT"); db && s.Find("MaterialInventory")) {
            Material token = *db->GetComponent<MaterialInventory>()->materials[40];
            token.Amount = 1;
            s.Find("MaterialInventory")->GetComponent<MaterialInventory>()->AddMaterialAmount(token);
        }
        co_await tap(s.Find("ButtonRaid"));
        co_await waitFor(1.0);
        if (GameObject* list = s.Find("ContentRaid"); list && list->childCount() > 0) co_await tap(list->child(0));
        co_await auto_moves::Frames(2);
        co_await tap(GameObject::FindBelow(s.Find("RaidConfirmCanvas"), "ButtonRaidConfirm"));
        for (int i = 0; i < 60 * 6 && !StageCurrent::IsItFighting; ++i) co_await NextFrame{};
        co_await fight(*player, 30.0);
        endPart();
        g_done = true;
    }
};

// One session in this process; prints one line of JSON: the parts' peaks and the caches.
int runSession() {
    MemoryBudget::TuneAllocator();
    GamePaths::assets = GG_SOURCE_ASSETS;
    GamePaths::dataDir = kRoot / "data";
    Prefs::UseMemory();
    LifetimeStats::UseMemory();
    Random::SetBaseSeed(1);
    setenv("XDG_CACHE_HOME", (kRoot / "cache").c_str(), 0);
    art::SetCacheDirectory(fs::path(std::getenv("XDG_CACHE_HOME")) / "goo-garrison" / ("pictures-" + std::string(art::GeneratorVersion())));
    art::MakeAllInBackground(int(std::clamp(std::thread::hardware_concurrency(), 2u, 9u)) - 1);
    RegisterScenes();
    Autoplayer::Install(0, nullptr);  // taps the title; the tour plays the rest
    auto built = SceneManager::onBuilt;
    SceneManager::onBuilt = [built](Scene& s, int n) {
        if (built) built(s, n);
        if (n == kGameScene) s.CreateObject("Tour")->AddComponent<Tour>();
    };
    beginPart("title");
    WindowHost window;
    window.stop = [](Scene&, long) { return g_done; };
    WindowHost::Options opt;
    opt.prepare = [] {
        SceneManager::LoadNow(kTitleScene);
        art::DrawFirst(PicturesInView(*SceneManager::current()));
    };
    opt.renderer = g_renderer == "software"      ? RenderBackend::Software
                   : g_renderer == "accelerated" ? RenderBackend::Accelerated
                                                 : RenderBackend::Auto;
    // A session that does not end (a tap that never lands) is cut short.
    opt.frames = 60 * 240;
    const int status = window.Run(opt);
    endPart();
    std::printf("{\"status\": %d, \"done\": %s, \"peak_MB\": %.1f, \"parts\": {", status, g_done ? "true" : "false", g_sessionPeak);
    for (std::size_t i = 0; i < g_parts.size(); ++i) std::printf("%s\"%s\": %.1f", i ? ", " : "", g_parts[i].first.c_str(), g_parts[i].second);
    std::printf("}, \"caches\": %s}\n", MemoryBudget::Json().c_str());
    std::fflush(stdout);
    fs::remove_all(kRoot, *new std::error_code);
    std::_Exit(status);  // the picture workers are not waited for
}

// Runs `args`, its output into `out`; the exit status.
int spawn(std::vector<std::string> args, const fs::path& out) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &io, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&io);
    return status;
}

// A display of our own on Xvfb, when there is none; killed at exit.
pid_t g_xvfb = 0;
void ensureDisplay() {
    if (std::getenv("DISPLAY")) return;
    for (int n = 70; n < 90; ++n) {
        if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        std::string name = ":" + std::to_string(n);
        std::vector<std::string> args{"Xvfb", name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
        const bool started = posix_spawnp(&g_xvfb, argv[0], &io, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&io);
        if (!started) break;
        for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        setenv("DISPLAY", name.c_str(), 1);
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

double field(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\": ");
    return at == std::string::npos ? 0.0 : std::atof(json.c_str() + at + key.size() + 4);
}

void BM_WindowSession(benchmark::State& state) {
    ensureDisplay();
    // Pictures kept from an earlier session, as a player has them after the first start.
    const fs::path cache = fs::temp_directory_path() / ("gg-bench-window-memory-cache-" + std::to_string(getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    spawn({fs::canonical("/proc/self/exe").string(), "--session", "--renderer=" + g_renderer}, "/dev/null");
    std::map<std::string, double> peaks;
    double peak = 0;
    std::string last;
    for (auto _ : state) {
        const fs::path out = fs::temp_directory_path() / ("gg-bench-window-memory-" + std::to_string(getpid()) + ".json");
        const auto t0 = std::chrono::steady_clock::now();
        spawn({fs::canonical("/proc/self/exe").string(), "--session", "--renderer=" + g_renderer}, out);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        std::ifstream in(out);
        std::getline(in, last);
        fs::remove(out);
        if (last.find("\"done\": true") == std::string::npos) {
            state.SkipWithError(("the session did not finish: " + last).c_str());
            break;
        }
        peak = std::max(peak, field(last, "peak_MB"));
        for (const char* part : {"title", "home", "placement", "battle", "inventory", "creator", "raid"})
            peaks[part] = std::max(peaks[part], field(last, part));
    }
    state.counters["peak_MB"] = peak;
    for (auto& [part, mb] : peaks) state.counters[part + "_MB"] = mb;
    const std::size_t caches = last.find("\"total\"");
    state.counters["caches_peak_MB"] = caches == std::string::npos ? 0.0 : field(last.substr(caches), "peak_MB");
    state.SetLabel("peak resident memory of the session; the goal is under 120 MB");
    fs::remove_all(cache);
}
BENCHMARK(BM_WindowSession)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    bool session = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--session") == 0) session = true;
        else if (std::strncmp(argv[i], "--renderer=", 11) == 0) g_renderer = argv[i] + 11;
        else rest.push_back(argv[i]);
    }
    if (session) return runSession();
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_xvfb > 0) kill(g_xvfb, SIGTERM);
    return 0;
}
