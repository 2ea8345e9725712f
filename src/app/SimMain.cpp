// fistfight-sim: whole fights played headless by a seeded random player
// against the scene's AI opponent, summed up in a table.

#include <cstdio>
#include <string>
#include <vector>

#include "app/shared/CrashReport.hpp"
#include "app/shared/FightSimulator.hpp"
#include "app/shared/SimOptions.hpp"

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
    std::vector<ff::FightResult> results;
    results.reserve(static_cast<size_t>(settings.fights));
    for (int i = 0; i < settings.fights; ++i) {
        ff::FightResult result;
        if (!ff::SimulateFight(settings, i, result, error)) {
            std::fprintf(stderr, "fistfight-sim: %s\n", error.c_str());
            return 2;
        }
        results.push_back(result);
    }
    ff::PrintFightTable(stdout, settings, results);
    return 0;
}
