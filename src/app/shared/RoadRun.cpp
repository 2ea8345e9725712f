/*
 * Simulates the stops of a road one after another and gives the results as a table or as JSON.
 * RunRoad first reads the road in a session of its own and checks it, then plays each chosen stop
 * with a copy of the settings and gathers its fights into one summary. Both outputs work from the
 * same list of summaries.
 */
#include "app/shared/RoadRun.hpp"

#include <algorithm>

#include "app/shared/GameSession.hpp"
#include "flow/RoadMap.hpp"

namespace ff {

bool RunRoad(const SimSettings& settings, std::vector<RoadStopResult>& stops, std::string& error,
             std::FILE* progress) {
    stops.clear();
    std::vector<RoadStop> road;
    {
        // This session serves only to read the road. The braces end it before the first fight is
        // simulated.
        GameSession session(SimServices(settings.seed), ScreenSize{1080, 1920});
        if (!RoadMap::Read(session.GetWorld(), settings.loader, road, error)) return false;
    }
    const RoadWalk check = RoadMap::Walk(road);
    if (!check.Ok()) {
        error = "the road of \"" + settings.loader + "\" is broken: " + check.problem;
        return false;
    }
    for (size_t i = 0; i < road.size(); ++i) {
        const bool walking = road[i].kind == RoadStop::Kind::Walk;
        // Rounds are always played and walks only when the settings ask for them; a stop of
        // another kind is passed over.
        if (road[i].kind != RoadStop::Kind::Round && !(walking && settings.walks)) continue;
        SimSettings stop = settings;
        stop.scene = road[i].scene;
        // The level is the index in the whole road, so stops passed over still count: a round at
        // index 2 is fought at level 2 even when index 1 was skipped.
        stop.levelsComplete = static_cast<int32_t>(i);
        if (progress)
            std::fprintf(progress, "stop %zu (%s, %zu stops in all): %d %s\n", i, stop.scene.c_str(),
                         road.size(), stop.fights,
                         walking ? "walks" : ("fights against " + road[i].opponent).c_str());
        FightSummary summary;
        for (int f = 0; f < stop.fights; ++f) {
            FightResult result;
            // One failed fight ends the whole run. The stops finished before it stay in `stops`,
            // while the current one is not added.
            if (!(walking ? SimulateWalk(stop, f, result, error) : SimulateFight(stop, f, result, error)))
                return false;
            summary.Add(result);
        }
        // A walk takes its opponents' names from the fights it played, a round takes the name the
        // road gives.
        stops.push_back(
            {static_cast<int>(i), road[i].scene, walking ? summary.opponentName : road[i].opponent, summary});
    }
    return true;
}

void PrintRoadTable(std::FILE* out, const SimSettings& settings, const std::vector<RoadStopResult>& stops) {
    std::fprintf(out, "road: %s  bot: %s  fights per stop: %d  seed: %u\n", settings.loader.c_str(),
                 BotStyleName(settings.bot), settings.fights, settings.seed);
    // The column is at least 12 wide and grows to the longest name, so the heading and the rows
    // share one width and stay in line.
    int width = 12;  // a walk's row names all its opponents
    for (const RoadStopResult& s : stops)
        width = std::max(width, static_cast<int>(s.opponent.size()));
    std::fprintf(out, "%4s  %-12s %-*s %6s %12s %9s %11s %16s %9s\n", "stop", "scene", width, "opponent",
                 "fights", "player wins", "win rate", "mean fight", "knockout fights", "timeouts");
    for (const RoadStopResult& s : stops) {
        const FightSummary& sum = s.summary;
        // With no fights the rate is 0 rather than a division by zero. 3 wins in 4 fights give
        // 75.0%; a timeout is not taken out of the fights counted.
        const double rate = sum.fights > 0 ? 100.0 * sum.wins[0] / sum.fights : 0.0;
        std::fprintf(out, "%4d  %-12s %-*s %6d %12d %8.1f%% %9.1f s %16d %9d\n", s.stop, s.scene.c_str(),
                     width, s.opponent.c_str(), sum.fights, sum.wins[0], rate, sum.meanSeconds,
                     sum.knockoutFights, sum.timeouts);
    }
}

Json RoadJson(const std::vector<RoadStopResult>& stops) {
    Json list = Json::array();
    // The mean stays unrounded here and the win rate is left out, as it follows from player_wins
    // and fights.
    for (const RoadStopResult& s : stops)
        list.push_back({{"stop", s.stop},
                        {"scene", s.scene},
                        {"opponent", s.opponent},
                        {"fights", s.summary.fights},
                        {"player_wins", s.summary.wins[0]},
                        {"mean_fight_s", s.summary.meanSeconds},
                        {"knockout_fights", s.summary.knockoutFights},
                        {"timeouts", s.summary.timeouts}});
    return list;
}

}  // namespace ff
