// Cold start of the game against a bare SDL2 + OpenGL window, in one run:
//   bench-cold_start [--runs N] [--core C] [--game PATH] [--bare PATH] [-- game arguments]
// Both programs run pinned to one core (this process pins itself; children
// inherit it), alternating, after a few unrecorded warm-up runs. Each run is
// timed from spawn to exit; the game is asked to quit right after its first
// frame is presented. Prints the medians and the median of the per-pair ratios.
// The display comes from the environment (SDL_VIDEODRIVER=offscreen, or an X
// server in DISPLAY).

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    double wall = -1.0;  // seconds from spawn to exit; negative when the program failed
    double cpu = 0.0;    // user + system seconds of the child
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
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return {seconds, toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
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

    std::vector<double> gameTimes, bareTimes, ratios, cpuRatios;
    bool failed = false;
    for (int i = 0; i < o.warmups + o.runs && !failed; ++i) {
        // Alternate which goes first, so neither always meets a warmer cache.
        const bool gameFirst = i % 2 == 0;
        const RunTime first = gameFirst ? TimeRun(game, gameEnv) : TimeRun(bare, {});
        const RunTime second = gameFirst ? TimeRun(bare, {}) : TimeRun(game, gameEnv);
        const RunTime& g = gameFirst ? first : second;
        const RunTime& b = gameFirst ? second : first;
        if (g.wall < 0 || b.wall < 0) {
            std::fprintf(stderr, "bench-cold_start: %s failed\n",
                         g.wall < 0 ? o.game.c_str() : o.bare.c_str());
            failed = true;
        } else if (i >= o.warmups) {
            gameTimes.push_back(g.wall);
            bareTimes.push_back(b.wall);
            ratios.push_back(g.wall / b.wall);
            cpuRatios.push_back(g.cpu / std::max(b.cpu, 1e-6));
        }
    }
    std::filesystem::remove_all(work);
    if (failed) return 1;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("cold_start_driver: %s\n", driver && *driver ? driver : "default");
    std::printf("cold_start_core: %d\n", o.core);
    std::printf("cold_start_runs: %d\n", o.runs);
    std::printf("cold_start_ms: %.1f\n", Median(gameTimes) * 1000.0);
    std::printf("bare_window_ms: %.1f\n", Median(bareTimes) * 1000.0);
    std::printf("cold_start_ratio: %.2f\n", Median(ratios));
    // The same from the CPU time the two used: less sensitive to a busy machine.
    std::printf("cold_start_cpu_ratio: %.2f\n", Median(cpuRatios));
    return 0;
}
