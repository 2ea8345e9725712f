#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/ShpereAI.hpp"
#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/RoadMap.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/UiRect.hpp"

namespace ff {
namespace {

using Kind = RoadStop::Kind;

RoadStop Round(const char* scene, int32_t configs, const char* opponent = "X") {
    return {scene, Kind::Round, configs, opponent, opponent};
}
RoadStop Walk(const char* scene) {
    return {scene, Kind::Walk, 0, "", ""};
}

TEST(RoadMap, AcceptsOnlyRoadsOnWhichEveryWinMovesOneStopOn) {
    struct Case {
        const char* what;
        std::vector<RoadStop> stops;
        std::vector<int> order;  // for a good road
        const char* problem;     // in the message of a broken one
    };
    const Case cases[] = {
        {"six stops, walks between rounds and last",
         {Round("A", 6), Round("B", 6), Walk("W1"), Round("C", 6), Round("D", 6), Walk("W2")},
         {0, 1, 2, 3, 4, 5},
         ""},
        {"rounds only", {Round("A", 2), Round("B", 2)}, {0, 1}, ""},
        {"a walk first", {Walk("W"), Round("A", 2)}, {0, 1}, ""},
        // Three records for four stops: the third round's win wraps to 0 and the walk is never reached.
        {"the old road",
         {Round("A", 3), Round("B", 3), Round("C", 3), Walk("W")},
         {},
         "a win at stop 2 (C) leads to stop 0 (A), not the next stop: its round holds 3 opponent records "
         "for 4 stops"},
        // Right on the first lap; on the second the level is 2, which three records keep.
        {"records for three stops on a road of two",
         {Round("A", 3), Round("B", 3)},
         {},
         "a win at stop 0 (A) leads to stop 0 (A)"},
        {"a scene that is no level", {Round("A", 2), {"Menu", Kind::Other, 0, "", ""}}, {}, "stop 1 (Menu)"},
        {"a label naming another opponent",
         {{"A", Kind::Round, 1, "Brawler", "Scrapper"}},
         {},
         "stop 0 (A) fights Brawler but its record for the stop names Scrapper"},
        {"no stops", {}, {}, "no stops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RoadWalk walk = RoadMap::Walk(c.stops);
        if (c.problem[0] == '\0') {
            EXPECT_TRUE(walk.Ok()) << walk.problem;
            EXPECT_EQ(walk.order, c.order);
        } else {
            EXPECT_FALSE(walk.Ok());
            EXPECT_NE(walk.problem.find(c.problem), std::string::npos) << walk.problem;
        }
    }
}

const std::vector<std::string> kRoad = {"SimpleScene", "Level2", "Walk1", "Level3", "Level4", "Walk2"};

TEST(RoadMap, TheShippedRoadReachesEveryListedSceneInTurn) {
    TestWorld world;
    std::vector<RoadStop> stops;
    std::string error;
    ASSERT_TRUE(RoadMap::Read(world.GetWorld(), "SceneManager", stops, error)) << error;
    ASSERT_EQ(stops.size(), kRoad.size());
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(stops[i].scene);
        EXPECT_EQ(stops[i].scene, kRoad[i]);
        EXPECT_EQ(stops[i].kind, stops[i].scene.rfind("Walk", 0) == 0 ? Kind::Walk : Kind::Round);
    }
    const RoadWalk walk = RoadMap::Walk(stops);
    EXPECT_TRUE(walk.Ok()) << walk.problem;
    EXPECT_EQ(walk.order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(stops[0].opponent, "Brawler");
    EXPECT_EQ(stops[4].opponent, "Juggernaut");
}

// A finger on the game's screen.
class Finger {
  public:
    explicit Finger(TestWorld& world) : world_(world) {}

    void Tap(const char* object) {
        world_.Step();  // lays out what just appeared
        SceneObject* target = world_->FindObject(object);
        ASSERT_NE(target, nullptr) << object;
        const ScreenRect rect = target->GetComponent<UiRect>()->GetScreenRect();
        const float x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
        world_.PointerDown(x, y);
        world_.Step();
        world_.PointerUp(x, y);
        world_.Step();
    }
    // Presses, holds and lets go on the punch area until `done` holds.
    bool PunchUntil(const std::function<bool()>& done) {
        for (int punch = 0; punch < 40 && !done(); ++punch) {
            world_.PointerDown(540, 600);
            world_.RunFor(0.9f);
            world_.PointerUp(540, 600);
            world_.RunFor(0.6f);
        }
        return done();
    }
    // The fighter the player faces now, brought down to its last point.
    HealthComponent* Opponent(const char* name) {
        SceneObject* enemy = world_->FindObject(name);
        ShpereAI* ai = enemy ? enemy->GetComponent<ShpereAI>() : nullptr;
        if (!ai || !world_.RunUntil([&] { return ai->IsEnabled(); }, 10.0f)) return nullptr;
        HealthComponent* health = enemy->GetComponent<HealthComponent>();
        health->SetStartHealth(1);
        return health;
    }

  private:
    TestWorld& world_;
};

// From a fresh store the game opens the loader, which opens the tutorial
// round; then every stop is won by touch, each result collected, until the
// road comes back to its first round.
TEST(Road, WinningEveryStopFromAFreshStoreVisitsTheScenesInOrderAndWrapsRound) {
    TestWorld world;
    // Bought upgrades, and opponents brought down to their last point: no stop is lost on the way.
    world.Store().SetInt(ProgressKeys::HealthLevel, 5);
    world.Store().SetInt(ProgressKeys::ForceLevel, 5);
    Finger player(world);
    std::vector<std::string> loaded;
    auto next = [&] {
        const std::string from = world->ActiveSceneName();
        const bool changed = world.RunUntil(
            [&] { return world->ActiveSceneName() != from && world->ActiveSceneName() != "SceneManager"; },
            6.0f);
        loaded.push_back(world->ActiveSceneName());
        world.Steps(3);
        return changed;
    };
    auto collect = [&] {
        SceneObject* button = world->FindObject("Collect");
        ASSERT_TRUE(world.RunUntil([&] { return button->ActiveInHierarchy(); }, 6.0f));
        player.Tap("Collect");
    };

    ASSERT_TRUE(world.LoadScene("SceneManager"));
    ASSERT_TRUE(next());
    // The tutorial: a step aside, a release, five hits.
    world.PointerDown(540, 600);
    world.Step();
    world.PointerMove(760, 600);
    ASSERT_TRUE(world.RunUntil([&] { return world->FindObject("Punch")->ActiveInHierarchy(); }, 3.0f));
    world.PointerUp(760, 600);
    world.Step();
    ASSERT_TRUE(player.PunchUntil([&] { return world->FindObject("Done")->ActiveInHierarchy(); }));
    loaded.push_back("(tutorial won)");
    const Ref<SceneObject> tutorialRound = world->FindObject("Round");
    ASSERT_TRUE(world.RunUntil([&] { return !tutorialRound; }, 4.0f));  // the round scene again, fresh
    world.Steps(3);
    loaded.push_back(world->ActiveSceneName());

    for (int stop = 0; stop < 6; ++stop) {
        const std::string scene = world->ActiveSceneName();
        SCOPED_TRACE(scene);
        if (scene.rfind("Walk", 0) == 0) {
            player.Tap("Go");
            for (const char* enemy : {"Enemy1", "Enemy2", "Enemy3"}) {
                HealthComponent* health = player.Opponent(enemy);
                ASSERT_NE(health, nullptr) << enemy;
                ASSERT_TRUE(player.PunchUntil([&] { return health->Health() == 0; })) << enemy;
            }
        } else {
            player.Tap("StartPanel");
            HealthComponent* health = player.Opponent("Enemy");
            ASSERT_NE(health, nullptr);
            ASSERT_TRUE(player.PunchUntil([&] { return health->Health() == 0; }));
        }
        collect();
        ASSERT_TRUE(next()) << "after " << scene << " now " << world->ActiveSceneName();
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"SimpleScene", "(tutorial won)", "SimpleScene", "Level2",
                                                "Walk1", "Level3", "Level4", "Walk2", "SimpleScene"}));
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Tutorial), 1);
}

}  // namespace
}  // namespace ff
