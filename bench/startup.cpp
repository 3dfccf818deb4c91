// Start-up: from process start to the game scene's first presented frame (the game is started
// with --frames 1, so a run ends right after it), once with no pictures kept on disk (cold; the
// rest of the cache folder, the GL driver's compiled shaders among them, stays), once with them
// kept from an earlier start (warm), and once with the whole cache folder empty (a machine's very
// first start); and the run's peak memory. The window is the display's when there is one, else
// SDL's offscreen one; `--headless` starts the game without one. `--game=PATH` measures another
// build of the game.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path g_game;
bool g_headless = false;
const fs::path kRoot = fs::temp_directory_path() / "gg-bench-startup";

struct Run {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

Run startOnce(const char* frames = "1", bool headless = g_headless) {
    fs::remove_all(kRoot / "data");  // a new game every time
    std::vector<std::string> args{g_game.string(), "--scene", "game", "--frames", frames, "--data-dir", (kRoot / "data").string()};
    if (headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    Run r;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage ru{};
        if (wait4(pid, &status, 0, &ru) == pid) {
            r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            r.peakMb = double(ru.ru_maxrss) / 1024.0;
            r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&io);
    return r;
}

enum class Kept { Nothing, Pictures, NoCacheAtAll };

void measure(benchmark::State& state, Kept kept) {
    const fs::path cache = kRoot / "cache";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    fs::remove_all(cache);
    // A start as measured (for what the window keeps), then one long enough for every picture
    // drawn in the background to be kept, as after a real session.
    if (kept != Kept::NoCacheAtAll) {
        startOnce();
        startOnce("5000", true);
    }
    double peak = 0;
    for (auto _ : state) {
        if (kept == Kept::Nothing) fs::remove_all(cache / "goo-garrison");
        if (kept == Kept::NoCacheAtAll) fs::remove_all(cache);
        Run r = startOnce();
        if (!r.ok) {
            state.SkipWithError(("the game did not start: " + g_game.string()).c_str());
            break;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMb);
    }
    state.counters["peak_MB"] = peak;
    state.SetLabel("process start to first frame; the goal is 300 ms warm, 600 ms cold");
}

void BM_StartUpColdCache(benchmark::State& state) { measure(state, Kept::Nothing); }
void BM_StartUpWarmCache(benchmark::State& state) { measure(state, Kept::Pictures); }
void BM_StartUpFirstEver(benchmark::State& state) { measure(state, Kept::NoCacheAtAll); }
BENCHMARK(BM_StartUpColdCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_StartUpWarmCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_StartUpFirstEver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    g_game = fs::canonical("/proc/self/exe").parent_path() / "goo-garrison";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--game=", 7) == 0) g_game = fs::absolute(argv[i] + 7);
        else if (std::strcmp(argv[i], "--headless") == 0) g_headless = true;
        else rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(kRoot);
    return 0;
}
