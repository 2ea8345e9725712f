/*
 * Loads a one-object scene holding a health component that starts at 10 and a HealthSetter, once
 * with a config record and once without. It then steps one frame and compares the start health,
 * the current health and the change notifications with what the record asks for. Without a record
 * the component has to keep its own 10.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/HealthSetter.hpp"
#include "combat/HealthComponent.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

// Keeps the reported values in order, so a missing, repeated or wrong notification shows up in one
// comparison.
struct HealthLog {
    std::vector<int32_t> values;
    void OnChange(int32_t health) { values.push_back(health); }
};

TEST(HealthSetter, GivesTheHealthTheRecordsStartHealthBeforeTheFirstFrame) {
    for (bool withConfig : {true, false}) {
        TestWorld world;
        world->Scenes().Register("Setter", [&world, withConfig](World& w, StagedScene& staged,
                                                                std::string& error) {
            Json setter = {{"type", "HealthSetter"}};
            if (withConfig) setter["config"] = "configs/ai/Juggernaut";
            const Json doc = {
                {"objects",
                 Json::array({{{"name", "Fighter"},
                               {"components", Json::array({{{"type", "HealthComponent"}, {"startHealth", 10}},
                                                           setter})}}})}};
            return BuildScene(w, world.Assets(), doc, "setter.json", staged, error);
        });
        ASSERT_TRUE(world.LoadScene("Setter"))
            << (world.Log().Lines().empty() ? "" : world.Log().Lines()[0].text);
        auto* health = world->FindObject("Fighter")->GetComponent<HealthComponent>();
        HealthLog log;
        // Subscribed after loading but before the first step, so the log holds just what that step
        // raises.
        const Connection heard = health->HealthChangeHandler.Subscribe(&log, &HealthLog::OnChange);
        world.Step();
        const int32_t expected =
            withConfig ? world.LoadAsset<AIConfig>("configs/ai/Juggernaut")->StartHealth() : 10;
        EXPECT_EQ(health->StartHealth(), expected) << withConfig;
        EXPECT_EQ(health->Health(), expected) << withConfig;
        // With a record there is exactly one notification, carrying the new health; without one
        // there is none.
        EXPECT_EQ(log.values, withConfig ? std::vector<int32_t>{expected} : std::vector<int32_t>{})
            << withConfig;
    }
}

}  // namespace
}  // namespace ff
