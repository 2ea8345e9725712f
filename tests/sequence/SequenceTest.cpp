/*
 * Tests component routines, the coroutines a component starts by calling a method that returns
 * Sequence: when each kind of wait resumes, and what ends a routine early. Runner supplies the
 * routines, most of which record their progress in a Journal, and the fixture owns a world holding
 * one Runner. A call runs the routine at once up to its first wait, and stepping the world resumes
 * it from there. The tests compare the journal with the expected order and read LiveCount to see
 * that ended routines leave nothing behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio/AllocationCounter.hpp"
#include "platform/scene/World.hpp"
#include "platform/sequence/CleanUp.hpp"
#include "platform/sequence/SequenceFramePool.hpp"
#include "platform/sequence/SequenceScheduler.hpp"
#include "platform/testing/TestWorld.hpp"
#include "support/Frame.hpp"
#include "support/Recorder.hpp"

namespace ff {
namespace {

using test::Journal;

using test::kFrame;

// A component whose routines write what they do into a journal.
class Runner : public Component {
  public:
    // Must be set before a routine runs, since Say follows it without a check.
    Journal* journal = nullptr;
    int frames = 0;
    int paused = 0;
    // Off by default, so that physics steps add no lines to tests that compare the whole journal.
    bool logSteps = false;

    void Say(const std::string& s) { journal->push_back(s); }

    // The name is taken by value because the coroutine keeps its own copy across the waits; a
    // reference to the caller's temporary would dangle after the first one.
    Sequence Steps(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            Say(name + std::to_string(i));
            co_await NextFrame();
        }
        Say(name + " done");
    }
    Sequence Scaled(float seconds) {
        co_await WaitSeconds(seconds);
        Say("scaled");
    }
    Sequence Real(float seconds) {
        co_await WaitRealSeconds(seconds);
        Say("real");
    }
    Sequence AtEndOfFrame() {
        co_await EndOfFrame();
        Say("end of frame");
    }
    Sequence AfterStep() {
        co_await NextPhysicsStep();
        Say("after step");
    }
    // Stopping from the inside does not cut the step short: the routine runs on to its next
    // co_await and is not resumed after it.
    Sequence StopsItself() {
        Say("before stop");
        StopAllSequences();  // itself and its siblings
        Say("finishes its step");
        co_await NextFrame();
        Say("never");
    }
    // Counts instead of writing to the journal, whose growth would itself take heap blocks in the
    // allocation test.
    Sequence Pause(float seconds) {
        co_await WaitRealSeconds(seconds);
        ++paused;
    }
    // Says "undone" however it ends; the undo may stop its siblings too.
    Sequence Guarded(float seconds, bool undoStopsAll = false) {
        // A local of the coroutine, so it is destroyed with the frame whether the body runs to its
        // end or the routine is stopped during the wait.
        const CleanUp undo([this, undoStopsAll] {
            Say("undone");
            if (undoStopsAll) StopAllSequences();
        });
        co_await WaitSeconds(seconds);
        Say("waited");
    }
    void StopAll() { StopAllSequences(); }
    // Switching the object off stops this routine as well, but only once it reaches its next wait.
    Sequence DeactivatesItself() {
        co_await NextFrame();
        GetObject().SetActive(false);
        Say("goes on after deactivating");
        co_await NextFrame();
        Say("never");
    }

    // Makes WhenDestroyed start a routine while its owner is being torn down.
    bool startsWhenDestroyed = false;

  protected:
    void EveryFrame() override { ++frames; }
    void WhenDestroyed() override {
        if (startsWhenDestroyed) Steps("late", 3);
    }
    void EveryPhysicsStep() override {
        if (logSteps) Say("step work");
    }
};

class SequenceTest : public ::testing::Test {
  protected:
    SequenceTest() {
        object = &world->CreateObject("runner");
        runner = &object->AddComponent<Runner>();
        runner->journal = &journal;
    }
    size_t Count(const std::string& s) const {
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), s));
    }

    // Declared before the world, so it outlives the runner and routines that write into it.
    Journal journal;
    TestWorld world;
    SceneObject* object;
    Runner* runner;
};

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    runner->Steps("a", 3);
    EXPECT_EQ(journal, (Journal{"a0"}));
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a0", "a1"}));
    // One frame brings a2, the next "a done", and the third must add nothing.
    world.Steps(3, kFrame);
    EXPECT_EQ(journal, (Journal{"a0", "a1", "a2", "a done"}));
    EXPECT_EQ(world->Sequences().LiveCount(), 0u);
}

TEST_F(SequenceTest, RoutinesStartedAgainOnceWarmTakeNoHeapBlocks) {
    if (!SequenceFramePool::kPooled) GTEST_SKIP() << "sanitized builds give every frame its own block";
    // Starts waits of 0.05, 0.10 and 0.15 s and runs long enough for all three to end, so each
    // round adds 3 to paused.
    auto round = [&] {
        for (int i = 0; i < 3; ++i)
            runner->Pause(0.05f * static_cast<float>(i + 1));
        world.Steps(12, kFrame);
    };
    // This round may allocate; it fills the frame pool before the counter starts.
    round();
    ASSERT_EQ(runner->paused, 3);
    test::AllocationCounter counter;
    round();
    round();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(runner->paused, 9);
    EXPECT_EQ(world->Sequences().LiveCount(), 0u);
}

TEST_F(SequenceTest, ADisabledComponentsRoutineGoesOnWithoutFrameCalls) {
    world.Step(kFrame);
    runner->Steps("a", 3);
    runner->SetEnabled(false);
    const int framesBefore = runner->frames;
    // These frames bring a1, a2 and "a done", although EveryFrame is no longer called.
    world.Steps(3, kFrame);
    EXPECT_EQ(runner->frames, framesBefore);
    EXPECT_EQ(Count("a done"), 1u);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesScaledTimeButNotRealTime) {
    runner->logSteps = true;
    runner->Scaled(0.5f);
    runner->Real(0.5f);
    world->GetTime().SetTimeScale(0.0f);
    // A whole second passes at time scale 0, enough to end the real wait of 0.5 s but not the
    // scaled one.
    world.RunFor(1.0f);
    EXPECT_EQ(Count("real"), 1u);
    EXPECT_EQ(Count("scaled"), 0u);
    EXPECT_EQ(Count("step work"), 0u);  // no physics steps at time scale 0
    EXPECT_EQ(world->GetTime().FrameTime(), 0.0f);
    world->GetTime().SetTimeScale(1.0f);
    // Just over the 0.5 s that the scaled wait asked for, now that scaled time runs again.
    world.RunFor(0.51f);
    EXPECT_EQ(Count("scaled"), 1u);
}

TEST_F(SequenceTest, PhysicsStepAndEndOfFrameWaitsResumeAtTheirMoments) {
    world.Step(kFrame);
    journal.clear();
    runner->logSteps = true;
    runner->AfterStep();
    runner->AtEndOfFrame();
    world.Step(0.02f);  // exactly one fixed step
    // The component's own physics work comes before the routine waiting for the step, and the end
    // of the frame comes last.
    EXPECT_EQ(journal, (Journal{"step work", "after step", "end of frame"}));
}

TEST_F(SequenceTest, ARoutineThatStopsItselfAndItsSiblingsFinishesItsStepSafely) {
    // Started first, so it has written sibling0 and is already waiting when the other routine
    // stops it.
    runner->Steps("sibling", 5);
    runner->StopsItself();
    world.Steps(3, kFrame);
    EXPECT_EQ(journal, (Journal{"sibling0", "before stop", "finishes its step"}));
    EXPECT_EQ(world->Sequences().LiveCount(), 0u);
}

TEST_F(SequenceTest, StopByHandleEndsOnlyThatRoutine) {
    const SequenceHandle a = runner->Steps("a", 5);
    runner->Steps("b", 2);
    EXPECT_TRUE(world->Sequences().IsRunning(a));
    world->Sequences().Stop(a);
    EXPECT_FALSE(world->Sequences().IsRunning(a));
    world.Steps(3, kFrame);
    EXPECT_EQ(Count("b done"), 1u);
    EXPECT_EQ(Count("a1"), 0u);
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsRoutinesAfterTheCurrentStep) {
    runner->DeactivatesItself();
    runner->Steps("a", 5);
    world.Steps(3, kFrame);
    EXPECT_EQ(Count("goes on after deactivating"), 1u);
    EXPECT_EQ(Count("never"), 0u);
    // Only a2 is ruled out: a1 would fall in the very frame of the deactivation and is left
    // unchecked.
    EXPECT_EQ(Count("a2"), 0u);
    EXPECT_EQ(world->Sequences().LiveCount(), 0u);
}

// One way for a guarded routine to end; the function is called while the routine is still waiting.
struct EndCase {
    const char* how;
    std::function<void(TestWorld&, Runner&, SequenceHandle)> end;
    const char* journal;  // after the undo
};

TEST_F(SequenceTest, ACleanUpRunsOnceHoweverItsRoutineEnds) {
    const EndCase cases[] = {
        {"its wait runs out", [](TestWorld& w, Runner&, SequenceHandle) { w.RunFor(0.6f); }, "waited"},
        {"stopped by handle", [](TestWorld& w, Runner&, SequenceHandle h) { w->Sequences().Stop(h); }, ""},
        {"stop all", [](TestWorld&, Runner& r, SequenceHandle) { r.StopAll(); }, ""},
        {"object switched off", [](TestWorld&, Runner& r, SequenceHandle) { r.GetObject().SetActive(false); },
         ""},
        {"object destroyed",
         [](TestWorld& w, Runner& r, SequenceHandle) {
             w->Destroy(r.GetObject());
             w.Step(kFrame);
         },
         ""},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets a world of its own, because some of them switch off or destroy the
        // runner's object.
        TestWorld w;
        Journal said;
        auto& r = w->CreateObject("runner").AddComponent<Runner>();
        r.journal = &said;
        const SequenceHandle h = r.Guarded(0.5f);
        w.Step(kFrame);
        EXPECT_TRUE(said.empty());
        c.end(w, r, h);
        w.Steps(3, kFrame);
        // A body that runs to its end writes "waited" before its locals are destroyed, so "undone"
        // comes second. A routine ended during its wait writes "undone" alone.
        const Journal expected = *c.journal ? Journal{c.journal, "undone"} : Journal{"undone"};
        EXPECT_EQ(said, expected);
        EXPECT_EQ(w->Sequences().LiveCount(), 0u);
    }
}

TEST_F(SequenceTest, ACleanUpThatStopsItsSiblingsWhileStoppedFreesEachFrameOnce) {
    runner->Guarded(1.0f, true);
    runner->Guarded(1.0f, true);
    runner->Steps("sibling", 5);
    // The first undo calls StopAllSequences again while this call is still stopping routines. Each
    // guard must nevertheless run once, which gives two "undone" lines.
    runner->StopAll();
    EXPECT_EQ(Count("undone"), 2u);
    EXPECT_EQ(world->Sequences().LiveCount(), 0u);
    world.Steps(2, kFrame);
    EXPECT_EQ(Count("sibling1"), 0u);
}

TEST_F(SequenceTest, ARoutineStartedWhileItsObjectIsTornDownGoesWithIt) {
    runner->startsWhenDestroyed = true;
    world.Step(kFrame);
    // WhenDestroyed starts the routine, which writes late0 at once and then waits; it must be gone
    // by the end of the next step.
    world->Destroy(*object);
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"late0"}));
    EXPECT_EQ(world->Sequences().LiveCount(), 0u) << "it would be resumed after its owner is freed";
    world.Steps(3, kFrame);
    EXPECT_EQ(journal, (Journal{"late0"}));
}

TEST(SequenceSceneLoad, ALoadEndsTheOldScenesRoutinesAndKeepsSurvivors) {
    Journal journal;
    TestWorld world;
    // The builder adds nothing and reports success, so the load merely replaces the old scene with
    // an empty one.
    world->Scenes().Register("Empty", [](World&, StagedScene&, std::string&) { return true; });
    SceneObject& doomed = world->CreateObject("doomed");
    SceneObject& kept = world->CreateObject("kept");
    world->KeepAcrossLoads(kept);
    for (SceneObject* o : {&doomed, &kept}) {
        auto& r = o->AddComponent<Runner>();
        r.journal = &journal;
        r.Steps(o->name, 4);
    }
    world.Step(kFrame);
    world->LoadScene("Empty");
    // The survivor needs four frames to finish: one before the load and three of these.
    world.Steps(4, kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept done"), 1)
        << ::testing::PrintToString(journal);
    // The load completes at the end of the frame it was asked in: doomed2 still runs then.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "doomed2"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "doomed3"), 0);
}

}  // namespace
}  // namespace ff
