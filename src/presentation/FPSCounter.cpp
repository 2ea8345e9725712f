#include "presentation/FPSCounter.hpp"

#include <cmath>
#include <cstdio>

#include "platform/data/TypeRegistry.hpp"
#include "platform/time/Time.hpp"

namespace ff {

void FPSCounter::Describe(TypeBuilder<FPSCounter>& type) {
    type.Field("frequency", &FPSCounter::frequency);
    type.Field("fps", &FPSCounter::fps);
    type.Field("style", &FPSCounter::style);
}
FF_REGISTER_COMPONENT(FPSCounter)

void FPSCounter::BeforeFirstFrame() {
    style = OverlayTextStyle{};
    style.fontSize = 64.0f;
    style.bold = true;
    if (OverlayDrawer* overlay = OverlayDrawer::Current()) overlay->SetContentColor(Rgba::White());
    StartSequence(FPS());
}

Sequence FPSCounter::FPS() {
    while (true) {
        const int64_t startFrame = GetTime().FrameCount();
        const double startTime = GetTime().RealNow();
        co_await WaitSeconds(frequency);
        const double seconds = GetTime().RealNow() - startTime;
        if (seconds <= 0.0) continue;  // no real time passed: nothing to measure
        // nearbyint rounds halves to the even neighbour.
        const double value =
            std::nearbyint(static_cast<double>(GetTime().FrameCount() - startFrame) / seconds);
        char text[48];
        std::snprintf(text, sizeof text, "FPS: %.0f", value);
        fps.assign(text);
    }
}

void FPSCounter::AfterFrame() {
    if (OverlayDrawer* overlay = OverlayDrawer::Current()) overlay->Label(kLabelRect, fps, style);
}

}  // namespace ff
