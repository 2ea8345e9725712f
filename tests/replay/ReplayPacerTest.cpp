// The window's replay pacing: recorded seconds times the speed, pause and
// single steps, no race after a stall.

#include <gtest/gtest.h>

#include "platform/replay/ReplayPacer.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// Frames of kFrame that come due while `wallSeconds` pass in calls of `each`.
int FramesDue(ReplayPacer& pacer, double wallSeconds, double each = 1.0 / 240.0) {
    int frames = 0;
    for (double t = 0.0; t < wallSeconds - 1e-9; t += each) {
        pacer.Advance(each);
        while (pacer.TakeFrame(kFrame))
            ++frames;
    }
    return frames;
}

TEST(ReplayPacer, FramesComeAtTheirRecordedSecondsTimesTheSpeed) {
    const struct {
        double speed;
        int framesInTwoSeconds;
    } cases[] = {{1.0, 120}, {0.25, 30}, {0.5, 60}, {2.0, 240}, {8.0, 960}};
    for (const auto& c : cases) {
        ReplayPacer pacer(c.speed);
        EXPECT_NEAR(FramesDue(pacer, 2.0), c.framesInTwoSeconds, 1) << c.speed;
    }
}

TEST(ReplayPacer, TheSpeedStaysBetweenAQuarterAndEightTimes) {
    ReplayPacer pacer(16.0);
    EXPECT_EQ(pacer.Speed(), 8.0);
    pacer.Faster();
    EXPECT_EQ(pacer.Speed(), 8.0);
    for (int i = 0; i < 6; ++i)
        pacer.Slower();
    EXPECT_EQ(pacer.Speed(), 0.25);
    pacer.Faster();
    EXPECT_EQ(pacer.Speed(), 0.5);
}

TEST(ReplayPacer, PausedOnlyTheAskedForStepsComeAndResumingDoesNotCatchUp) {
    ReplayPacer pacer;
    pacer.SetPaused(true);
    EXPECT_EQ(FramesDue(pacer, 1.0), 0);
    pacer.StepOnce();
    pacer.StepOnce();
    EXPECT_TRUE(pacer.TakeFrame(kFrame));
    EXPECT_TRUE(pacer.TakeFrame(kFrame));
    EXPECT_FALSE(pacer.TakeFrame(kFrame));
    pacer.SetPaused(false);
    EXPECT_FALSE(pacer.TakeFrame(kFrame)) << "the paused second is not owed";
    EXPECT_NEAR(FramesDue(pacer, 0.5), 30, 1);
    pacer.StepOnce();  // a step asked for while playing is nothing
    pacer.SetPaused(true);
    EXPECT_FALSE(pacer.TakeFrame(kFrame));
}

TEST(ReplayPacer, AStallOfTheViewersMachineCountsAsATenthOfASecond) {
    ReplayPacer pacer(2.0);
    EXPECT_NEAR(FramesDue(pacer, 5.0, 5.0), 12, 1);  // 0.1 s at twice the speed
    // A frame longer than that still comes, slowed down, in small steps.
    ReplayPacer slow(0.25);
    int waits = 0;
    while (!slow.TakeFrame(0.1f) && waits < 100) {
        slow.Advance(0.05);
        ++waits;
    }
    EXPECT_NEAR(waits, 8, 1);  // 0.4 s of the viewer's time
}

}  // namespace
}  // namespace ff
