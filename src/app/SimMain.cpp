// fistfight-sim: whole fights played headless by a seeded random player
// against the scene's AI opponent, summed up in a table; or the whole road
// of round stops, one row each.

#include <cstdio>
#include <string>
#include <vector>

#include "app/shared/CrashReport.hpp"
#include "app/shared/FightSimulator.hpp"
#include "app/shared/RoadRun.hpp"
#include "app/shared/SimOptions.hpp"

namespace {

int Fail(const std::string& error) {
    std::fprintf(stderr, "fistfight-sim: %s\n", error.c_str());
    return 2;
}

void PrintJson(const ff::Json& json) {
    std::fputs((json.dump(2) + "\n").c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    ff::InstallCrashReport("fistfight-sim");
    ff::SimSettings settings;
    std::string error;
    switch (ff::ParseSimOptions(argc, argv, settings, error)) {
        case ff::ParseOutcome::Help:
            std::fputs(ff::SimUsage("fistfight-sim").c_str(), stdout);
            return 0;
        case ff::ParseOutcome::Error:
            std::fprintf(stderr, "fistfight-sim: %s\nTry fistfight-sim --help.\n", error.c_str());
            return 2;
        case ff::ParseOutcome::Run:
            break;
    }
    if (settings.road) {
        std::vector<ff::RoadStopResult> stops;
        if (!ff::RunRoad(settings, stops, error, stderr)) return Fail(error);
        if (settings.json) {
            PrintJson(ff::RoadJson(stops));
        } else {
            ff::PrintRoadTable(stdout, settings, stops);
        }
        return 0;
    }
    // Summed as they come: memory stays the same however many fights run.
    ff::FightSummary summary;
    for (int i = 0; i < settings.fights; ++i) {
        ff::FightResult result;
        const bool played = settings.walks ? ff::SimulateWalk(settings, i, result, error)
                                           : ff::SimulateFight(settings, i, result, error);
        if (!played) return Fail(error);
        summary.Add(result);
    }
    if (settings.json) {
        PrintJson(ff::FightJson(settings, summary));
    } else {
        ff::PrintFightTable(stdout, settings, summary);
    }
    return 0;
}
