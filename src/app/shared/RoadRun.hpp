#pragma once
// fistfight-sim --road: the simulated player fights its way along the road,
// every round stop of the loader's list in order, so the difficulty ladder
// can be read off one table (or JSON).

#include <cstdio>
#include <string>
#include <vector>

#include "app/shared/FightSimulator.hpp"

namespace ff {

struct RoadStopResult {
    int stop = 0;  // index in the loader's list
    std::string scene;
    std::string opponent;
    FightSummary summary;
};

// Reads the road, refuses a broken one, and plays settings.fights fights at
// each round stop (from a fresh store at that stop's level), and with
// settings.walks as many whole walks at each walking stop. `progress`, when
// given, hears a line per stop. False with a message when it cannot.
bool RunRoad(const SimSettings& settings, std::vector<RoadStopResult>& stops, std::string& error,
             std::FILE* progress);

void PrintRoadTable(std::FILE* out, const SimSettings& settings, const std::vector<RoadStopResult>& stops);
// A list of stops, each with scene, opponent, fights, player_wins, mean_fight_s and knockout_fights.
Json RoadJson(const std::vector<RoadStopResult>& stops);

}  // namespace ff
