/*
 * Scene loading, reloading and pausing are exercised on small JSON scenes that are registered
 * under a name in a fresh TestWorld, loaded and then stepped frame by frame. A scene change asked
 * for by a component takes effect while the world steps, so the tests step before they read the
 * active scene's name or look for its objects. The store belongs to the world and not to a scene,
 * which is how progress set in one scene can pick the next and outlive a reload.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ProgressKeys.hpp"
#include "flow/SceneLoader.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

using test::kFrame;

const char* const kLoaderScene = R"({"objects": [{"name": "Loader", "components": [{"type": "SceneLoader",
  "levels": [{"m_SceneAsset": "scenes/A", "m_SceneName": "A"}, {"m_SceneName": "B"}, {"m_SceneName": "C"}]}]}]})";

// Each level holds one object named after it, such as "InB" in "B", so a test can tell that the
// level's content arrived and not just its name.
void RegisterLevels(TestWorld& world) {
    test::RegisterSceneText(world, "Loader", kLoaderScene);
    for (const char* name : {"A", "B", "C"})
        test::RegisterSceneText(world, name, std::string(R"({"objects": [{"name": "In)") + name + R"("}]})");
}

TEST(SceneLoader, LoadsTheLevelThatTheStoredProgressPicksWrappedIntoTheList) {
    struct Case {
        bool stored;
        int32_t levelsComplete;
        const char* scene;
    };
    // The index is the stored count modulo the three levels, brought back to zero or above: 5
    // gives 2 and so "C", while -5 leaves -2, plus 3 is 1, and so "B". A count that was never
    // stored acts like 0.
    for (const Case c : {Case{false, 0, "A"}, Case{true, 0, "A"}, Case{true, 2, "C"}, Case{true, 5, "C"},
                         Case{true, 6, "A"}, Case{true, -1, "C"}, Case{true, -5, "B"}}) {
        SCOPED_TRACE(c.levelsComplete);
        TestWorld world;
        RegisterLevels(world);
        if (c.stored) world.Store().SetInt(ProgressKeys::LevelsComplete, c.levelsComplete);
        ASSERT_TRUE(world.LoadScene("Loader"));
        // This has to be read before the step, because the load that follows replaces the scene
        // that owns the loader.
        EXPECT_EQ(world->FindFirst<SceneLoader>()->levels[0].m_SceneAsset, "scenes/A");
        world.Step(kFrame);  // asks before its first frame; the load lands at the end of it
        EXPECT_EQ(world->ActiveSceneName(), c.scene);
        EXPECT_NE(world->FindObject(std::string("In") + c.scene), nullptr);
        EXPECT_EQ(world.Store().GetInt(ProgressKeys::LevelsComplete), c.levelsComplete);
    }
}

TEST(SceneLoader, AnUnknownLevelNameIsLoggedAndTheLoaderSceneStays) {
    TestWorld world;
    test::RegisterSceneText(world, "Loader", R"({"objects": [{"name": "Loader", "components": [
      {"type": "SceneLoader", "levels": [{"m_SceneName": "../scenes/SimpleScene"}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Loader"));
    // Three frames and a single log line show that a failed request is not repeated each frame.
    world.Steps(3, kFrame);
    EXPECT_EQ(world->ActiveSceneName(), "Loader");
    EXPECT_EQ(world.Log().Count("No scene named \"../scenes/SimpleScene\""), 1);
}

TEST(SceneLoader, ListsThatMustHoldEntriesAreRejectedWhenTheSceneLoads) {
    struct Case {
        const char* component;
        const char* expected;  // in the error line
    };
    // A missing list is refused just like an empty one. The error path counts from zero, so
    // "Holder", the second object, is /objects/1, and the valid "Other" before it shows that a bad
    // scene is not loaded in part.
    for (const Case c :
         {Case{R"({"type": "SceneLoader", "levels": []})", "SceneLoader on \"Holder\": \"levels\""},
          Case{R"({"type": "SceneLoader"})", "SceneLoader on \"Holder\": \"levels\""},
          Case{R"({"type": "RoundManager", "configs": []})", "RoundManager on \"Holder\": \"configs\""}}) {
        SCOPED_TRACE(c.component);
        TestWorld world;
        test::RegisterSceneText(world, "Empty",
                                std::string(R"({"objects": [{"name": "Other"},
          {"name": "Holder", "components": [)") +
                                    c.component + "]}]}");
        EXPECT_FALSE(world.LoadScene("Empty"));
        const std::string error = test::LastError(world);
        EXPECT_NE(error.find("assets/scenes/Empty.json: /objects/1/components/0: "), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(world->FindObject("Other"), nullptr);  // nothing of it was loaded
    }
}

TEST(RestartButton, AClickReloadsTheActiveSceneFromScratchAndKeepsTheProgress) {
    TestWorld world;
    test::RegisterSceneText(world, "Room", R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}],
      "children": [{"name": "Restart", "components": [{"type": "UiRect", "size": [200, 200]},
        {"type": "ButtonWidget"}, {"type": "RestartButton"}, {"type": "TextLabel", "text": "fresh"}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Room"));
    world.Store().SetInt(ProgressKeys::Money, 42);
    SceneObject* first = world->FindObject("Restart");
    // The changed text marks the old instance. After the reload the pointer `first` is stale, so
    // the object is looked up again and the text from the scene file proves that it was built
    // anew.
    first->GetComponent<TextLabel>()->text = "used";
    world.Step(kFrame);
    // The press and the release each get a frame of their own, and the point is the middle of the
    // button.
    world.PointerDown(540, 960);
    world.Step(kFrame);
    world.PointerUp(540, 960);
    world.Step(kFrame);
    SceneObject* again = world->FindObject("Restart");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<TextLabel>()->text, "fresh");
    EXPECT_EQ(world->ActiveSceneName(), "Room");
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 42);
}

TEST(TimeScaleScript, ABoundCallFreezesScaledTimeWhileRealTimeRunsOn) {
    TestWorld world;
    test::RegisterSceneText(world, "Pause", R"({"objects": [{"name": "Pauser", "id": "pauser",
      "components": [{"type": "TimeScaleScript"}, {"type": "ButtonWidget", "onClick": [
        {"target": "#pauser", "component": "TimeScaleScript", "call": "SetTimeScale", "args": [0]}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Pause"));
    world.Step(kFrame);
    // The scene has no canvas to click on, so the event is raised directly. That still runs the
    // bound call with its argument 0 from the scene text.
    world->FindFirst<ButtonWidget>()->onClick.Raise();
    const double scaled = world->GetTime().Now();
    const double real = world->GetTime().RealNow();
    world.RunFor(1.0f);
    // Scaled time must not move at all, so it is compared exactly; real time is summed from frames
    // and gets a small tolerance.
    EXPECT_EQ(world->GetTime().Now(), scaled);
    EXPECT_NEAR(world->GetTime().RealNow() - real, 1.0, 1e-4);
}

}  // namespace
}  // namespace ff
