// How fast the fight simulator plays: whole fights exactly as fistfight-sim
// plays them (a fresh session and scene load per fight, the bot against the
// AI), timed as a whole, loads included. Several runs; the median counts.
//   bench-sim_speed [fights per run] [runs]
// Lines: fights_per_run, frames_per_run, runs, sim_seconds_per_run (median),
// sim_frames_per_second (median).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shared/FightSimulator.hpp"

namespace ff {
namespace {

using Clock = std::chrono::steady_clock;

int Run(int fights, int runs) {
    SimSettings settings;
    settings.fights = fights;
    std::string error;
    int64_t frames = 0;
    std::vector<double> seconds;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms up caches and the machine
        int64_t runFrames = 0;
        const auto start = Clock::now();
        for (int i = 0; i < fights; ++i) {
            FightResult result;
            if (!SimulateFight(settings, i, result, error)) {
                std::fprintf(stderr, "bench-sim_speed: %s\n", error.c_str());
                return 1;
            }
            runFrames += result.frames;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (run == 0) {
            frames = runFrames;
            continue;
        }
        if (runFrames != frames) {
            std::fprintf(stderr, "bench-sim_speed: run %d played %lld frames, run 0 %lld\n", run,
                         static_cast<long long>(runFrames), static_cast<long long>(frames));
            return 1;
        }
        seconds.push_back(elapsed);
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::printf("fights_per_run: %d\n", fights);
    std::printf("frames_per_run: %lld\n", static_cast<long long>(frames));
    std::printf("runs: %d\n", runs);
    std::printf("sim_seconds_per_run: %.4f\n", median);
    std::printf("sim_frames_per_second: %.0f\n", static_cast<double>(frames) / median);
    return 0;
}

}  // namespace
}  // namespace ff

int main(int argc, char** argv) {
    const int fights = argc > 1 ? std::atoi(argv[1]) : 40;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (fights < 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench-sim_speed [fights per run >= 1] [runs >= 1]\n");
        return 2;
    }
    return ff::Run(fights, runs);
}
