#include "presentation/FPSCounter.hpp"

#include <cmath>
#include <cstdio>

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

void FPSCounter::Describe(TypeBuilder<FPSCounter>& type) {
    type.Field("frequency", &FPSCounter::frequency);
    type.ReadOnly("fps", &FPSCounter::fps);
    type.ReadOnly("style", &FPSCounter::style);
}
FF_REGISTER_COMPONENT(FPSCounter)

void FPSCounter::BeforeFirstFrame() {
    style = OverlayStyle{};
    style.fontSize = 64.0f;
    style.bold = true;
    GetWorld().GetUi().Overlay().SetContentColor(Rgba::White());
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

// Immediate mode: the label is asked for again every frame.
void FPSCounter::AfterFrame() {
    GetWorld().GetUi().Overlay().Label(0.0f, 0.0f, 300.0f, 100.0f, fps, style);
}

}  // namespace ff
