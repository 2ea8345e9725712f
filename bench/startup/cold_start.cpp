// Cold start of the game against a bare SDL2 + OpenGL window, in one run:
//   bench-cold_start [--runs N] [--core C] [--game PATH] [--bare PATH] [-- game arguments]
// Both programs run pinned to one core (this process pins itself; children
// inherit it), alternating, after a few unrecorded warm-up runs. Each run is
// timed twice: from spawn to its first presented frame (the program writes
// one byte to the pipe FF_FIRST_FRAME_FD names once its first swap is done
// and drawn) and from spawn to exit; the game is asked to quit right after its
// first frame. Prints the medians and the median of the per-pair ratios of
// both spans.
// The display comes from the environment (SDL_VIDEODRIVER=offscreen, or an X
// server in DISPLAY).

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int runs = 31;
    int warmups = 3;
    int core = -1;
    std::string game = FF_GAME_EXE;
    std::string bare = FF_BARE_WINDOW_EXE;
    std::vector<std::string> gameArgs;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--") {
            o.gameArgs.assign(argv + i + 1, argv + argc);
            return true;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--runs") {
            o.runs = std::max(1, std::atoi(value.c_str()));
        } else if (flag == "--core") {
            o.core = std::atoi(value.c_str());
        } else if (flag == "--game") {
            o.game = value;
        } else if (flag == "--bare") {
            o.bare = value;
        } else {
            return false;
        }
    }
    return true;
}

// The core to run on: the one asked for, else the last this process may use.
bool PinToOneCore(int& core) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return false;
    if (core < 0) {
        for (int c = CPU_SETSIZE - 1; c >= 0 && core < 0; --c) {
            if (CPU_ISSET(c, &allowed)) core = c;
        }
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return sched_setaffinity(0, sizeof(one), &one) == 0;
}

struct RunTime {
    double firstFrame = -1.0;  // seconds from spawn to the first frame
    double exit = -1.0;        // seconds from spawn to exit; negative when the program failed
    double cpu = 0.0;          // user + system seconds of the child

    bool Failed() const { return firstFrame < 0 || exit < 0; }
};

RunTime TimeRun(const std::vector<std::string>& command, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    for (const std::string& e : extraEnv)
        env.push_back(const_cast<char*>(e.c_str()));
    // The child gets the write end only; this process keeps the read end.
    int frameSignal[2];
    if (pipe2(frameSignal, O_CLOEXEC) != 0) return {};
    fcntl(frameSignal[1], F_SETFD, 0);
    std::string signalVariable = "FF_FIRST_FRAME_FD=" + std::to_string(frameSignal[1]);
    env.push_back(signalVariable.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(frameSignal[1]);
    if (spawned != 0) {
        close(frameSignal[0]);
        return {};
    }
    RunTime run;
    // The byte, or the end of the pipe when the child exits without one.
    char byte = 0;
    ssize_t got = 0;
    do {
        got = read(frameSignal[0], &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 1) run.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    close(frameSignal[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    run.exit = seconds;
    run.cpu = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: bench-cold_start [--runs N] [--core C] [--game PATH] [--bare PATH] [-- args]\n");
        return 2;
    }
    if (!PinToOneCore(o.core)) {
        std::fprintf(stderr, "bench-cold_start: cannot pin to core %d\n", o.core);
        return 1;
    }
    // A fresh data folder and an input file that quits after the first frame.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("ff-cold-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    const std::string quitFile = (work / "quit.json").string();
    std::ofstream(quitFile) << "[{\"frame\": 1, \"quit\": true}]\n";
    std::vector<std::string> game = {o.game,   "--scene",    "Fight",
                                     "--mute", "--data-dir", (work / "data").string()};
    game.insert(game.end(), o.gameArgs.begin(), o.gameArgs.end());
    const std::vector<std::string> gameEnv = {"FF_TEST_INPUT=" + quitFile};
    const std::vector<std::string> bare = {o.bare};

    std::vector<double> gameFrame, bareFrame, firstRatios, gameExit, bareExit, exitRatios, cpuRatios;
    bool failed = false;
    for (int i = 0; i < o.warmups + o.runs && !failed; ++i) {
        // Alternate which goes first, so neither always meets a warmer cache.
        const bool gameFirst = i % 2 == 0;
        const RunTime first = gameFirst ? TimeRun(game, gameEnv) : TimeRun(bare, {});
        const RunTime second = gameFirst ? TimeRun(bare, {}) : TimeRun(game, gameEnv);
        const RunTime& g = gameFirst ? first : second;
        const RunTime& b = gameFirst ? second : first;
        if (g.Failed() || b.Failed()) {
            const RunTime& bad = g.Failed() ? g : b;
            std::fprintf(stderr, "bench-cold_start: %s %s\n", g.Failed() ? o.game.c_str() : o.bare.c_str(),
                         bad.exit < 0 ? "failed" : "exited without signalling its first frame");
            failed = true;
        } else if (i >= o.warmups) {
            gameFrame.push_back(g.firstFrame);
            bareFrame.push_back(b.firstFrame);
            firstRatios.push_back(g.firstFrame / b.firstFrame);
            gameExit.push_back(g.exit);
            bareExit.push_back(b.exit);
            exitRatios.push_back(g.exit / b.exit);
            cpuRatios.push_back(g.cpu / std::max(b.cpu, 1e-6));
        }
    }
    std::filesystem::remove_all(work);
    if (failed) return 1;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("cold_start_driver: %s\n", driver && *driver ? driver : "default");
    std::printf("cold_start_core: %d\n", o.core);
    std::printf("cold_start_runs: %d\n", o.runs);
    // Spawn to the first presented frame: the start-up itself.
    std::printf("cold_start_first_frame_ms: %.1f\n", Median(gameFrame) * 1000.0);
    std::printf("bare_window_first_frame_ms: %.1f\n", Median(bareFrame) * 1000.0);
    std::printf("cold_start_first_frame_ratio: %.2f\n", Median(firstRatios));
    // Spawn to exit: the same plus the teardown.
    std::printf("cold_start_exit_ms: %.1f\n", Median(gameExit) * 1000.0);
    std::printf("bare_window_exit_ms: %.1f\n", Median(bareExit) * 1000.0);
    std::printf("cold_start_exit_ratio: %.2f\n", Median(exitRatios));
    // The same from the CPU time the two used to exit: less sensitive to a busy machine.
    std::printf("cold_start_exit_cpu_ratio: %.2f\n", Median(cpuRatios));
    return 0;
}
