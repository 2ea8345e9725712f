#pragma once
// The headless fight simulator: plays whole fights of a scene on headless
// services — the player's side driven by a seeded PunchBot through pointer
// events only, the opponent by its own AI — each from a fresh load, until a
// fighter dies or a time limit, and sums them up in a table.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shared/FightTally.hpp"

namespace ff {

struct SimSettings {
    int fights = 20;
    uint32_t seed = 1;
    std::string scene = "Fight";
    std::string config;       // an AIConfig asset key for the opponent; empty: the scene's own
    float timeLimit = 90.0f;  // seconds of play before a fight counts as a timeout
    float fps = 60.0f;
};

struct FightResult {
    bool timedOut = false;
    FightSide winner = FightSide::Player;  // only when not timed out
    float seconds = 0.0f;                  // to the first death, or the time limit
    int64_t frames = 0;                    // frames played, the layout frame included
    SideTally player;
    SideTally opponent;
};

// One fight (fight `index` of a run seeded with settings.seed). False, with
// a message, when the scene or the configuration cannot be used.
bool SimulateFight(const SimSettings& settings, int index, FightResult& result, std::string& error);

// The summary: wins, mean length, hits, mean damage per hit and knockouts of
// each side, and the timeouts.
void PrintFightTable(std::FILE* out, const SimSettings& settings, const std::vector<FightResult>& results);

}  // namespace ff
