#include <gtest/gtest.h>

#include "platform/render/RenderScaleGovernor.hpp"

namespace ff {
namespace {

constexpr float kBudget = 1.0f / 60.0f;
constexpr size_t kWindow = RenderScaleGovernor::kWindow;

// A renderer whose frame costs `fixed` seconds plus `pixels` seconds at scale 1,
// falling with the square of the scale. Runs `windows` decision windows.
void RunFrames(RenderScaleGovernor& governor, float fixed, float pixels, int windows) {
    for (size_t i = 0; i < kWindow * static_cast<size_t>(windows); ++i) {
        const float s = governor.Scale();
        governor.AddFrame(fixed + pixels * s * s);
    }
}

TEST(RenderScaleGovernor, AChosenScaleAndAGpuNeverMove) {
    RenderScaleGovernor chosen(0.6f, true);
    EXPECT_FALSE(chosen.Adapts());
    RunFrames(chosen, 0.0f, 0.1f, 10);
    EXPECT_FLOAT_EQ(chosen.Scale(), 0.6f);

    RenderScaleGovernor clamped(0.01f, true);
    EXPECT_FLOAT_EQ(clamped.Scale(), kMinRenderScale);

    RenderScaleGovernor gpu(0.0f, false);
    RunFrames(gpu, 0.0f, 0.1f, 10);
    EXPECT_FLOAT_EQ(gpu.Scale(), 1.0f);
}

// Where the pixels are the cost: the largest step that fits, held there.
TEST(RenderScaleGovernor, SettlesOnTheLargestScaleWhoseFramesFitAndStays) {
    struct Case {
        float fixed, pixels, settled;
    };
    const Case cases[] = {
        {0.002f, 0.010f, 1.0f},   // fits already
        {0.002f, 0.020f, 0.85f},  // 22 ms at 1, 16.5 ms at 0.85
        {0.002f, 0.040f, 0.6f},   // 21.6 ms at 0.7, 16.4 ms at 0.6
        {0.002f, 0.400f, 0.5f},   // never fits: the lowest step
    };
    for (const Case& c : cases) {
        RenderScaleGovernor governor(0.0f, true, kBudget);
        RunFrames(governor, c.fixed, c.pixels, 12);
        EXPECT_FLOAT_EQ(governor.Scale(), c.settled) << c.pixels;
        RunFrames(governor, c.fixed, c.pixels, 12);
        EXPECT_FLOAT_EQ(governor.Scale(), c.settled) << "moved again at " << c.pixels;
    }
}

// Slow frames whose time is not in the pixels: one step down is tried, gives
// nothing, is taken back, and is not tried again.
TEST(RenderScaleGovernor, TakesBackAStepThatBroughtNothing) {
    RenderScaleGovernor governor(0.0f, true, kBudget);
    RunFrames(governor, 0.030f, 0.001f, 1);
    EXPECT_FLOAT_EQ(governor.Scale(), 0.85f);
    RunFrames(governor, 0.030f, 0.001f, 1);
    EXPECT_FLOAT_EQ(governor.Scale(), 1.0f);
    RunFrames(governor, 0.030f, 0.001f, 10);
    EXPECT_FLOAT_EQ(governor.Scale(), 1.0f);
}

TEST(RenderScaleGovernor, ClimbsBackWhenTheLoadGoesAndIgnoresASingleStall) {
    RenderScaleGovernor governor(0.0f, true, kBudget);
    RunFrames(governor, 0.002f, 0.050f, 12);
    ASSERT_LT(governor.Scale(), 1.0f);
    RunFrames(governor, 0.002f, 0.005f, 12);
    EXPECT_FLOAT_EQ(governor.Scale(), 1.0f);

    // A window of fast frames with one very long one in it.
    for (size_t i = 0; i < kWindow * 3; ++i)
        governor.AddFrame(i == kWindow / 2 ? 1.0f : 0.004f);
    EXPECT_FLOAT_EQ(governor.Scale(), 1.0f);
}

}  // namespace
}  // namespace ff
