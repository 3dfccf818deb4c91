// Kill trials: the game plays battles headless while it is stopped at random moments, by
// SIGKILL in the middle of a save, by SIGTERM followed closely by SIGKILL, and by SIGTERM or
// SIGHUP alone. After every trial the save file must read, hold at least the progress of the
// last completed save and of every battle the game reported, and at most one temporary file
// may be left (the next start-up deals with it).
//
//   kill_trials GAME TRIALS [SEED]     exit status 0 when every trial holds
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "records/SaveSystem.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

enum class Stop { KillDuringSave, TermThenKill, Term, Hangup };
const char* kStopNames[] = {"SIGKILL during a save", "SIGTERM then SIGKILL", "SIGTERM", "SIGHUP"};

struct Tally {
    int trials = 0, torn = 0, wentBack = 0, lostBattles = 0, leftovers = 0, badExits = 0, hitSaves = 0, cutSaves = 0;
};

// The stage in the save file, 0 without one, -1 when it does not read.
int savedStage(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return SaveSystem::Decode(bytes).StageLevel;
    } catch (const std::exception&) {
        return -1;
    }
}

int temporaryFiles(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
    return n;
}

// The stage the game's reported battles promise: one past each battle won, the battle's stage otherwise.
int reportedStage(const std::string& out) {
    int promised = 0;
    std::size_t at = 0;
    while ((at = out.find("battle ", at)) != std::string::npos) {
        const std::size_t end = out.find('\n', at);
        if (end == std::string::npos) break;  // a line cut short by the kill was not reported
        const std::string line = out.substr(at, end - at);
        int n = 0, stage = 0;
        if (std::sscanf(line.c_str(), "battle %d: stage %d", &n, &stage) == 2)
            promised = std::max(promised, line.find(" won ") != std::string::npos ? stage + 1 : stage);
        at = end;
    }
    return promised;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child start(const std::string& game, const fs::path& dir, unsigned seed) {
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) std::exit(2);
    Child c;
    c.pid = ::fork();
    // Never signal without a child: kill(-1, ...) would reach every process there is.
    if (c.pid < 0) {
        std::perror("kill_trials: fork");
        std::exit(2);
    }
    if (c.pid == 0) {
        // A stop may come before the game has its handlers (a slow start under load): blocked
        // here, it waits until the game takes it up, as it must at any moment after that.
        sigset_t stops;
        sigemptyset(&stops);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
        ::sigprocmask(SIG_BLOCK, &stops, nullptr);
        ::dup2(pipefd[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        const std::string d = dir.string(), s = std::to_string(seed);
        ::execl(game.c_str(), game.c_str(), "--headless", "--scene", "game", "--autoplay", "100000", "--data-dir", d.c_str(),
                "--seed", s.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipefd[1]);
    c.out = pipefd[0];
    ::fcntl(c.out, F_SETFL, O_NONBLOCK);
    return c;
}

// The child's end; a child still running after `limit` is killed, and that is a fault.
bool reap(pid_t pid, int& status, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        ::usleep(2000);
    }
    return true;
}

void drain(int fd, std::string& into) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) into.append(buf, std::size_t(n));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: kill_trials GAME TRIALS [SEED]\n";
        return 2;
    }
    const std::string game = argv[1];
    const int trials = std::atoi(argv[2]);
    std::mt19937 rng(argc > 3 ? unsigned(std::atoi(argv[3])) : std::random_device{}());

    char tpl[] = "/tmp/gg-kill-trials-XXXXXX";
    if (!::mkdtemp(tpl)) return 2;
    const fs::path dir = tpl, file = dir / "save.dat";
    Tally t;
    int lastGood = 0;  // the progress every completed save so far guarantees

    for (int i = 0; i < trials; ++i) {
        const Stop how = i % 2 == 0 ? Stop::KillDuringSave : static_cast<Stop>(1 + (i / 2) % 3);
        const int ino = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(ino, dir.c_str(), IN_CREATE | IN_MOVED_TO);
        Child c = start(game, dir, rng());
        std::string out;
        const auto began = Clock::now();
        // Saves come at every battle's end; a stop during a save waits for the first or second one.
        const int savesToPass = int(rng() % 2);
        const auto patience = std::chrono::milliseconds(how == Stop::KillDuringSave ? 8000 : 150 + rng() % 1500);
        int savesSeen = 0;
        bool hit = false;
        while (Clock::now() - began < patience) {
            pollfd fds[2] = {{ino, POLLIN, 0}, {c.out, POLLIN, 0}};
            ::poll(fds, 2, 5);
            drain(c.out, out);
            alignas(inotify_event) char buf[4096];
            ssize_t n;
            while ((n = ::read(ino, buf, sizeof buf)) > 0)
                for (char* p = buf; p < buf + n;) {
                    auto* e = reinterpret_cast<inotify_event*>(p);
                    if (e->len && std::strcmp(e->name, "save.dat.tmp") == 0 && (e->mask & IN_CREATE)) ++savesSeen;
                    p += sizeof(inotify_event) + e->len;
                }
            if (how == Stop::KillDuringSave && savesSeen > savesToPass) {
                hit = true;
                break;
            }
        }
        // Kill somewhere inside the save: before, during or after its write, flush and rename.
        if (hit) ::usleep(rng() % 3000);
        int status = 0;
        switch (how) {
            case Stop::KillDuringSave: ::kill(c.pid, SIGKILL); break;
            case Stop::TermThenKill:
                ::kill(c.pid, SIGTERM);
                ::usleep(rng() % 4000);
                ::kill(c.pid, SIGKILL);
                break;
            case Stop::Term: ::kill(c.pid, SIGTERM); break;
            case Stop::Hangup: ::kill(c.pid, SIGHUP); break;
        }
        const bool stopped = reap(c.pid, status, std::chrono::seconds(60));
        drain(c.out, out);
        ::close(c.out);
        ::close(ino);

        ++t.trials;
        t.hitSaves += hit;
        const int stage = savedStage(file);
        const int promised = reportedStage(out);
        const bool graceful = how == Stop::Term || how == Stop::Hangup;
        std::string fault;
        if (stage < 0) ++t.torn, fault += " torn save;";
        if (stage >= 0 && stage < lastGood) ++t.wentBack, fault += " went back from stage " + std::to_string(lastGood) + ";";
        if (stage >= 0 && stage < promised) ++t.lostBattles, fault += " lost battles up to stage " + std::to_string(promised) + ";";
        // A kill may leave the one temporary file; nothing else, and nothing after a clean stop.
        const int tmp = temporaryFiles(dir);
        if (tmp > (graceful ? 0 : 1)) ++t.leftovers, fault += " " + std::to_string(tmp) + " temporary files;";
        t.cutSaves += tmp == 1;
        if (!stopped) ++t.badExits, fault += " still running a minute after the signal;";
        else if (graceful && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            ++t.badExits, fault += " did not exit cleanly (" + std::string(WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "status " + std::to_string(WEXITSTATUS(status))) + ");";
        std::printf("trial %3d: %-22s%s stage %d (reported %d)%s%s\n", i + 1, kStopNames[int(how)], hit ? " (in a save)" : "", stage,
                    promised, tmp == 1 ? ", a save cut short" : "", fault.empty() ? "" : (" FAULT:" + fault).c_str());
        std::fflush(stdout);
        // A completed save (graceful stop, or anything the file shows) is the new floor. A
        // temporary file the next start-up completes can only raise it.
        if (stage > lastGood) lastGood = stage;
    }

    // One last start-up: whatever temporary file a kill left is dealt with.
    Child c = start(game, dir, 1);
    ::usleep(300000);
    ::kill(c.pid, SIGTERM);
    int status = 0;
    if (!reap(c.pid, status, std::chrono::seconds(60)) || !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ++t.badExits;
    ::close(c.out);
    const int finalTmp = temporaryFiles(dir);
    const int finalStage = savedStage(file);
    if (finalTmp) ++t.leftovers;
    if (finalStage < lastGood) ++t.wentBack;

    std::printf("%d trials (%d killed inside a save, %d of them before its rename): %d torn saves, %d went back, %d lost battles, "
                "%d left temporary files, %d unclean exits; final stage %d, %d temporary files after the last start-up\n",
                t.trials, t.hitSaves, t.cutSaves, t.torn, t.wentBack, t.lostBattles, t.leftovers, t.badExits, finalStage, finalTmp);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return t.torn + t.wentBack + t.lostBattles + t.leftovers + t.badExits == 0 ? 0 : 1;
}
