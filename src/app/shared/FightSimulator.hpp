#pragma once
// The headless fight simulator: plays whole fights of a scene on headless
// services — the player's side driven by a seeded PunchBot through pointer
// events only, the opponent by its own AI — each from a fresh load, until a
// fighter dies or a time limit, and sums them up in a table. A round scene
// is played as a player meets it after the tutorial: from the start screen,
// started as FIGHT! starts it, the clock running.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/shared/FightTally.hpp"
#include "platform/data/Json.hpp"
#include "platform/scene/World.hpp"

namespace ff {

// How the simulated finger plays: `Mixed` presses, holds, taps and sometimes
// drags sideways while it holds; `Plain` only presses, holds and lets go.
enum class BotStyle { Mixed, Plain };

struct SimSettings {
    int fights = 20;
    uint32_t seed = 1;
    std::string scene = "Fight";
    std::string config;       // an AIConfig asset key for the opponent; empty: the scene's own
    float timeLimit = 90.0f;  // seconds of play before a fight counts as a timeout
    float fps = 60.0f;
    BotStyle bot = BotStyle::Mixed;
    int32_t levelsComplete = 0;  // the stored level a round scene starts from
    bool road = false;           // every round stop of the loader's list in turn
    bool walks = false;          // with road: the walking levels too, each played whole
    bool json = false;
    std::string loader = "SceneManager";  // the loader scene whose list is the road
};

const char* BotStyleName(BotStyle style);

// Headless services for a simulated world: recorded log, analytics and
// audio, an in-memory store, random numbers from `seed`.
WorldServices SimServices(uint32_t seed);

struct FightResult {
    bool timedOut = false;
    FightSide winner = FightSide::Player;  // only when not timed out
    float seconds = 0.0f;                  // to the first death, or the time limit
    int64_t frames = 0;                    // frames played, the layout frame included
    SideTally player;
    SideTally opponent;
    std::string opponentName;  // of the record it fought with
    bool AnyKnockout() const { return player.knockouts > 0 || opponent.knockouts > 0; }
};

// One fight (fight `index` of a run seeded with settings.seed). False, with
// a message, when the scene or the configuration cannot be used.
bool SimulateFight(const SimSettings& settings, int index, FightResult& result, std::string& error);
// One walking level played whole from GO!: won when the last station's
// opponent dies, lost when the player does; a station's fight may take the
// time limit, so the walk's limit is that times the stations.
bool SimulateWalk(const SimSettings& settings, int index, FightResult& result, std::string& error);

// What a run of fights adds up to, summed fight by fight, so a run of any
// length keeps no more than this.
struct FightSummary {
    int fights = 0;
    std::string opponentName;   // of the first fight
    std::array<int, 2> wins{};  // by FightSide
    int timeouts = 0;
    int knockoutFights = 0;  // fights in which either side was knocked out
    double totalSeconds = 0.0;
    double meanSeconds = 0.0;
    std::array<SideTally, 2> sides{};
    const SideTally& Of(FightSide side) const { return sides[static_cast<size_t>(side)]; }
    void Add(const FightResult& result);
};

// The summary: wins, mean length, hits, mean damage per hit and knockouts of
// each side, the fights with a knockout and the timeouts.
void PrintFightTable(std::FILE* out, const SimSettings& settings, const FightSummary& sum);
// The same figures as one JSON object.
Json FightJson(const SimSettings& settings, const FightSummary& sum);

}  // namespace ff
