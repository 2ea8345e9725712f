/*
 * Checks that winning leads through the whole list of level scenes. Read loads the loader scene,
 * then each listed scene in turn, and reduces each to a RoadStop. Walk needs no World: it plays
 * wins on those stops alone, with AfterWin giving the stored progress and WrapIndex the stop it
 * selects. Both end at the first trouble, Read with false and a message, Walk with the text in
 * `problem`.
 */
#include "flow/RoadMap.hpp"

#include <algorithm>

#include "ai/AIConfig.hpp"
#include "ai/ShpereAI.hpp"
#include "flow/LevelController.hpp"
#include "flow/RoundManager.hpp"
#include "flow/SceneLoader.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {

// The index is not checked here, so callers pass one already wrapped into `stops`.
std::string StopName(const std::vector<RoadStop>& stops, int index) {
    return "stop " + std::to_string(index) + " (" + stops[static_cast<size_t>(index)].scene + ")";
}

}  // namespace

bool RoadMap::Read(World& world, std::string_view loaderScene, std::vector<RoadStop>& stops,
                   std::string& error) {
    stops.clear();
    if (!world.LoadSceneNow(loaderScene)) {
        error = "the loader scene \"" + std::string(loaderScene) + "\" did not load";
        return false;
    }
    const SceneLoader* loader = world.FindFirst<SceneLoader>(true);
    if (!loader || loader->levels.empty()) {
        error = "the loader scene \"" + std::string(loaderScene) + "\" lists no level scenes";
        return false;
    }
    // The loader component belongs to the scene that the next LoadSceneNow replaces, so the names
    // are copied out before the first level is loaded.
    std::vector<std::string> names;
    for (const SceneField& level : loader->levels)
        names.push_back(level.SceneName());
    for (size_t i = 0; i < names.size(); ++i) {
        RoadStop stop;
        stop.scene = names[i];
        if (!world.LoadSceneNow(stop.scene)) {
            error = "stop " + std::to_string(i) + ": the scene \"" + stop.scene + "\" did not load";
            return false;
        }
        // A RoundManager is looked for first, so a scene that also holds a LevelController counts
        // as a round. With neither, the kind stays Other.
        if (const RoundManager* round = world.FindFirst<RoundManager>(true)) {
            stop.kind = RoadStop::Kind::Round;
            stop.configs = static_cast<int32_t>(round->configs.size());
            if (round->enemy && round->enemy->Config()) stop.opponent = round->enemy->Config()->EnemyName();
            if (!round->configs.empty()) {
                // The record is picked by the stop's place in the list, wrapped like the stored
                // level: stop 4 of a round with 3 records reads record 1.
                const auto& record = round->configs[static_cast<size_t>(
                    WrapIndex(static_cast<int32_t>(i), static_cast<int32_t>(round->configs.size())))];
                if (record) stop.labelled = record->EnemyName();
            }
        } else if (world.FindFirst<LevelController>(true)) {
            stop.kind = RoadStop::Kind::Walk;
        }
        stops.push_back(std::move(stop));
    }
    return true;
}

int32_t RoadMap::AfterWin(const RoadStop& stop, int32_t levelsComplete) {
    switch (stop.kind) {
        case RoadStop::Kind::Round:
            // Mirrors RoundManager, which wraps the stored level when it reads it and again after
            // adding one. With 3 records and progress 5, the level is 2 and the win stores 0. A
            // round without records stays at level 0.
            return stop.configs > 0 ? WrapIndex(WrapIndex(levelsComplete, stop.configs) + 1, stop.configs)
                                    : 0;
        case RoadStop::Kind::Walk:
            return levelsComplete + 1;
        case RoadStop::Kind::Other:
            break;
    }
    return levelsComplete;
}

RoadWalk RoadMap::Walk(const std::vector<RoadStop>& stops) {
    RoadWalk walk;
    const int count = static_cast<int>(stops.size());
    if (count == 0) {
        walk.problem = "the road has no stops";
        return walk;
    }
    // Rounds wrap the progress into their records, walks only add to it, so the
    // laps repeat within this many wins; each lap must take the same road.
    int32_t most = 0;
    for (const RoadStop& stop : stops)
        most = std::max(most, stop.configs);
    // For example, 5 stops with at most 4 records give 5 * 6 = 30 wins, or six laps.
    const int wins = count * (most + 2);
    int32_t levelsComplete = 0;
    for (int win = 0; win < wins; ++win) {
        // The same wrap as SceneLoader::LevelIndex; if one changes, the other must too.
        const int here = WrapIndex(levelsComplete, count);
        if (win < count) walk.order.push_back(here);
        const RoadStop& stop = stops[static_cast<size_t>(here)];
        if (stop.kind == RoadStop::Kind::Other) {
            walk.problem =
                StopName(stops, here) + " is neither a round nor a walking level: no win leaves it";
            return walk;
        }
        // The opponent comes from the scene's fighter and the label from its configs, so the two
        // can disagree.
        if (stop.kind == RoadStop::Kind::Round && stop.opponent != stop.labelled) {
            walk.problem = StopName(stops, here) + " fights " + stop.opponent +
                           " but its record for the stop names " +
                           (stop.labelled.empty() ? "nobody" : stop.labelled);
            return walk;
        }
        levelsComplete = AfterWin(stop, levelsComplete);
        const int next = WrapIndex(levelsComplete, count);
        // With 5 stops whose rounds hold 3 records, the win at stop 2 stores 0 and leads to stop 0
        // instead of 3. The modulo lets the last stop lead back to the first.
        if (next != (here + 1) % count) {
            walk.problem = "a win at " + StopName(stops, here) + " leads to " + StopName(stops, next) +
                           ", not the next stop";
            if (stop.kind == RoadStop::Kind::Round)
                walk.problem += ": its round holds " + std::to_string(stop.configs) +
                                " opponent records for " + std::to_string(count) + " stops";
            return walk;
        }
    }
    return walk;
}

}  // namespace ff
