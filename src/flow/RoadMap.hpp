#pragma once
// The road of the game: the loader scene's list of level scenes, as a win
// moves the stored level progress along it. A round scene's win stores its
// level + 1 wrapped into its opponent records, a walking level's win stores
// the level + 1 unwrapped, and the loader wraps the stored value into its
// list; so the road only works when every win moves one stop on and every
// listed scene is reached by playing. RoadMap reads the stops from the scene
// files and walks the road from a fresh store to say where it breaks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

class World;

struct RoadStop {
    enum class Kind { Round, Walk, Other };
    std::string scene;
    Kind kind = Kind::Other;
    int32_t configs = 0;   // a round's opponent records
    std::string opponent;  // the name of the opponent the round scene fights
    std::string labelled;  // the name its record at this stop puts on the label
};

struct RoadWalk {
    std::vector<int> order;  // stops in the order the wins reach them, from a fresh store
    std::string problem;     // empty when every win moves one stop on and the road wraps
    bool Ok() const { return problem.empty(); }
};

class RoadMap {
  public:
    // Loads `loaderScene` and then each of its listed scenes into `world`
    // (replacing whatever it holds) to read the stops. False with a message
    // when the loader or a listed scene cannot be loaded.
    static bool Read(World& world, std::string_view loaderScene, std::vector<RoadStop>& stops,
                     std::string& error);

    // Plays the road's wins from a fresh store (level progress 0), lap after
    // lap until the laps repeat.
    static RoadWalk Walk(const std::vector<RoadStop>& stops);

    // The stored level progress after a win at `stop` with progress `levelsComplete`.
    static int32_t AfterWin(const RoadStop& stop, int32_t levelsComplete);
};

}  // namespace ff
