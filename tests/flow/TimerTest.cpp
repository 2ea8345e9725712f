#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flow/Timer.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {
namespace {

int timeOvers = 0;
void CountTimeOver() {
    ++timeOvers;
}

// A timer with its label on one object; counts the time-over events while it lives.
struct TimerRig {
    TimerRig() {
        SceneObject& o = world->CreateObject("Timer");
        label = &o.AddComponent<TextLabel>();
        label->text = "30";
        timer = &o.AddComponent<Timer>();
        world.Step();  // looks its label up
        timeOvers = 0;
        timeOverConnection = Timer::TimeOverHandler.Subscribe(world.GetWorld(), &CountTimeOver);
    }
    TimerRig(const TimerRig&) = delete;
    TimerRig& operator=(const TimerRig&) = delete;

    TestWorld world;
    Connection timeOverConnection;
    TextLabel* label = nullptr;
    Timer* timer = nullptr;
};

TEST(RoundTimer, CountsDownOnceASecondAtSixtyFramesAndStopsOnceAtZero) {
    TimerRig rig;
    TestWorld& world = rig.world;
    Timer* timer = rig.timer;
    TextLabel* label = rig.label;
    timer->StartTimer(30);
    EXPECT_EQ(label->text, "30");                      // starting writes nothing
    std::vector<std::pair<int, std::string>> changes;  // (frame, new label)
    std::string last = label->text;
    for (int frame = 1; frame <= 32 * 60; ++frame) {
        world.Step(1.0f / 60.0f);
        if (label->text != last) changes.emplace_back(frame, last = label->text);
    }
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().second, "29");
    EXPECT_GT(changes.front().first, 60);  // only once more than a second is counted
    EXPECT_LE(changes.front().first, 62);
    // One step down at a time, each a little more than a second after the last
    // (the 0 comes when the time is over, whenever that falls).
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_EQ(std::stoi(changes[i - 1].second) - std::stoi(changes[i].second), 1) << i;
        if (i + 1 < changes.size()) {
            EXPECT_GE(changes[i].first - changes[i - 1].first, 60) << i;
        }
    }
    EXPECT_EQ(changes.back().second, "0");
    EXPECT_EQ(timeOvers, 1);
    EXPECT_FALSE(timer->IsStarted());
    EXPECT_EQ(timer->GetTime(), 0);
}

TEST(RoundTimer, EndsOnlyPastTheIntervalAndAFarOvershootShowsMinusOne) {
    struct Case {
        const char* what;
        std::vector<float> frames;  // real seconds of each frame
        bool started;
        int getTime;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"exactly the interval", {0.25f, 0.25f, 0.25f, 0.25f}, true, 0, "30"},
        {"just past it", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, false, 0, "0"},
        {"one frame past interval + 1", {0.5f, 2.0f}, false, -1, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerRig fresh;
        fresh.world->GetTime().SetMaxFrameTime(5.0f);
        fresh.timer->StartTimer(1);
        for (float seconds : c.frames)
            fresh.world.Step(seconds);
        EXPECT_EQ(fresh.timer->IsStarted(), c.started);
        EXPECT_EQ(fresh.timer->GetTime(), c.getTime);
        EXPECT_EQ(fresh.label->text, c.label);
        EXPECT_EQ(timeOvers, c.started ? 0 : 1);
    }
}

TEST(RoundTimer, ReportsWholeSecondsLeftAndStandsStillAtTimeScaleZero) {
    TimerRig rig;
    TestWorld& world = rig.world;
    Timer* timer = rig.timer;
    TextLabel* label = rig.label;
    timer->StartTimer(30);
    world->GetTime().SetMaxFrameTime(20.0f);
    world.Step(12.7f);
    EXPECT_EQ(timer->GetTime(), 18);
    const std::string shown = label->text;
    world->GetTime().SetTimeScale(0.0f);
    world.RunFor(3.0f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 12.7f);
    EXPECT_EQ(label->text, shown);
    // Stopped, it keeps its count; starting again goes on from it.
    world->GetTime().SetTimeScale(1.0f);
    timer->Stop();
    world.Step(1.0f);
    EXPECT_EQ(timer->GetTime(), 18);
    timer->StartTimer(30);
    world.Step(0.5f);
    EXPECT_EQ(timer->GetTime(), 17);
}

}  // namespace
}  // namespace ff
