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
    style.alignment = TextAlign::Center;
    style.background = {0.0f, 0.0f, 0.0f, 0.45f};  // readable over the sky and the floor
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

// Immediate mode: the label is asked for again every frame. Its sizes are
// those of the upright phone screen the HUD is made for (1080 x 1920),
// scaled to the real one, and it keeps a margin from the corner.
void FPSCounter::AfterFrame() {
    const ScreenSize screen = GetWorld().GetScreen();
    const float scale = std::sqrt(static_cast<float>(screen.width) / kReferenceWidth *
                                  static_cast<float>(screen.height) / kReferenceHeight);
    drawnStyle_ = style;
    drawnStyle_.fontSize = style.fontSize * scale;
    GetWorld().GetUi().Overlay().Label(kMargin * scale, kMargin * scale, kWidth * scale, kHeight * scale, fps,
                                       drawnStyle_);
}

}  // namespace ff
