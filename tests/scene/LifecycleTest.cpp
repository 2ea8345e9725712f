#include <gtest/gtest.h>

#include "platform/log/Log.hpp"
#include "platform/scene/World.hpp"
#include "support/Frame.hpp"
#include "support/Recorder.hpp"

namespace ff {
namespace {

using test::Journal;
using test::Recorder;

using test::kFrame;

Recorder& AddRecorder(SceneObject& o, Journal& j, std::string label) {
    auto& r = o.AddComponent<Recorder>();
    r.journal = &j;
    r.label = std::move(label);
    return r;
}

// A scene of two objects A and B with a recorder each.
void RegisterTwoObjectScene(World& world, const std::string& name, Journal& j) {
    world.Scenes().Register(name, [&j, name](World& w, StagedScene& staged, std::string&) {
        for (const char* label : {"A", "B"}) {
            auto o = w.CreateDetached(label);
            AddRecorder(*o, j, name + "." + label);
            staged.roots.push_back(std::move(o));
        }
        return true;
    });
}

TEST(Lifecycle, SceneLoadEndsTheOldSceneBeforeCreatingTheNewOne) {
    Journal j;  // outlives the world, which writes into it while it ends
    World world{{}};
    RegisterTwoObjectScene(world, "One", j);
    RegisterTwoObjectScene(world, "Two", j);
    ASSERT_TRUE(world.LoadSceneNow("One"));
    EXPECT_EQ(j, (Journal{"One.A:created", "One.B:created", "One.A:active", "One.B:active"}));
    j.clear();
    world.Tick(kFrame);
    EXPECT_EQ(j, (Journal{"One.A:first", "One.B:first", "One.A:frame", "One.B:frame", "One.A:after",
                          "One.B:after"}));
    j.clear();
    ASSERT_TRUE(world.LoadScene("Two"));
    world.Tick(kFrame);  // the load completes at the end of this frame
    EXPECT_EQ(j, (Journal{"One.A:frame", "One.B:frame", "One.A:after", "One.B:after", "One.A:inactive",
                          "One.A:destroyed", "One.B:inactive", "One.B:destroyed", "Two.A:created",
                          "Two.B:created", "Two.A:active", "Two.B:active"}));
    EXPECT_EQ(world.ActiveSceneName(), "Two");
    j.clear();
    world.Tick(kFrame);
    EXPECT_EQ(j.front(), "Two.A:first");
}

TEST(Lifecycle, UnknownAndBrokenScenesLeaveTheCurrentSceneAlone) {
    Journal j;  // outlives the world, which writes into it while it ends
    World world{{}};
    RegisterTwoObjectScene(world, "One", j);
    world.Scenes().Register("Broken", [](World& w, StagedScene& staged, std::string& error) {
        staged.roots.push_back(w.CreateDetached("half"));
        error = "bad file";
        return false;
    });
    ASSERT_TRUE(world.LoadSceneNow("One"));
    EXPECT_FALSE(world.LoadScene("../x"));
    EXPECT_FALSE(world.LoadSceneNow("Broken"));
    EXPECT_EQ(world.ActiveSceneName(), "One");
    EXPECT_EQ(world.SceneRoots().size(), 2u);
    auto& log = static_cast<RecordingLog&>(world.GetLog());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "No scene named \"../x\"");
    EXPECT_EQ(log.Lines()[1].text, "Scene \"Broken\" not loaded: bad file");
}

TEST(Lifecycle, SurvivorsOutliveLoads) {
    Journal j;  // outlives the world, which writes into it while it ends
    World world{{}};
    RegisterTwoObjectScene(world, "One", j);
    RegisterTwoObjectScene(world, "Two", j);
    ASSERT_TRUE(world.LoadSceneNow("One"));
    SceneObject* a = world.FindObject("A");
    ASSERT_NE(a, nullptr);
    world.KeepAcrossLoads(*a);
    j.clear();
    world.LoadSceneNow("Two");
    EXPECT_EQ(std::count(j.begin(), j.end(), "One.A:destroyed"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "One.B:destroyed"), 1);
    Ref<SceneObject> kept(a);
    EXPECT_TRUE(kept);
    world.Tick(kFrame);
    EXPECT_NE(std::find(j.begin(), j.end(), "One.A:frame"), j.end());
}

TEST(Lifecycle, FirstFrameComesBeforeEveryFrameAndSpawnsStartNextFrame) {
    Journal j;  // outlives the world, which writes into it while it ends
    World world{{}};
    SceneObject& o = world.CreateObject("o", nullptr, false);
    AddRecorder(o, j, "o");
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"o:created", "o:active"}));
    j.clear();
    world.Tick(kFrame);
    EXPECT_EQ(j, (Journal{"o:first", "o:frame", "o:after"}));
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCallsAndReenablingRunsActiveAgain) {
    Journal j;  // outlives the world, which writes into it while it ends
    World world{{}};
    SceneObject& o = world.CreateObject("o", nullptr, false);
    Recorder& r = AddRecorder(o, j, "o");
    r.SetEnabled(false);
    o.SetActive(true);
    world.Tick(kFrame);
    EXPECT_EQ(j, (Journal{"o:created"}));  // created even while disabled; nothing else
    j.clear();
    r.SetEnabled(true);
    world.Tick(kFrame);
    EXPECT_EQ(j, (Journal{"o:active", "o:first", "o:frame", "o:after"}));
    j.clear();
    r.SetEnabled(false);
    world.Tick(kFrame);
    EXPECT_EQ(j, (Journal{"o:inactive"}));
}

TEST(Lifecycle, DeactivatingAParentDeactivatesChildrenAndCreationWaitsForActivity) {
    Journal j;  // outlives the world, which writes into it while it ends
    World world{{}};
    SceneObject& parent = world.CreateObject("p");
    SceneObject& child = world.CreateObject("c", &parent, false);
    AddRecorder(child, j, "c");
    EXPECT_TRUE(j.empty());  // inactive objects are not created yet
    child.SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(j, (Journal{"c:created", "c:active", "c:inactive"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndSafeWhileIterating) {
    Journal j;  // outlives the world, which writes into it while it ends
    World world{{}};
    struct Killer : Component {
        Ref<SceneObject> victim;
        void EveryFrame() override {
            if (victim) GetWorld().Destroy(*victim);
        }
    };
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    a.AddComponent<Killer>().victim = &b;
    Recorder& rb = AddRecorder(b, j, "b");
    rb.recordFrames = true;
    world.Tick(kFrame);
    // b was destroyed in a's frame call: it gets no frame calls of its own,
    // lives until the end of the frame, then goes with its callbacks.
    EXPECT_EQ(j, (Journal{"b:first", "b:inactive", "b:destroyed"}));
    EXPECT_EQ(world.FindObject("b"), nullptr);
}

TEST(Lifecycle, DelayedDestroyCountsScaledSeconds) {
    World world{{}};
    SceneObject& o = world.CreateObject("o");
    Ref<SceneObject> ref(&o);
    world.Destroy(o, 0.5f);
    world.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i)
        world.Tick(kFrame);
    EXPECT_TRUE(ref);
    world.GetTime().SetTimeScale(1.0f);
    for (int i = 0; i < 29; ++i)
        world.Tick(kFrame);
    EXPECT_TRUE(ref);
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ReparentKeepsWorldPosition) {
    World world{{}};
    SceneObject& parent = world.CreateObject("p");
    parent.GetNode().SetLocalPosition({10, 0, 0});
    parent.GetNode().SetLocalScale({2, 2, 2});
    SceneObject& child = world.CreateObject("c");
    child.GetNode().SetLocalPosition({1, 2, 3});
    child.SetParent(&parent);
    const Vec3 p = child.GetNode().WorldPosition();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
    EXPECT_NEAR(child.GetNode().LocalPosition().x, -4.5f, 1e-5f);
    parent.GetNode().SetLocalPosition({20, 0, 0});
    EXPECT_NEAR(child.GetNode().WorldPosition().x, 11, 1e-5f);
    EXPECT_EQ(world.SceneRoots().size(), 1u);
}

}  // namespace
}  // namespace ff
