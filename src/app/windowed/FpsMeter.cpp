#include "app/windowed/FpsMeter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scene/World.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

void FpsMeter::AddFrame(double realSeconds) {
    seconds_ += realSeconds;
    ++frames_;
    if (seconds_ < 1.0) return;
    // Halves go to the even neighbour (the default rounding mode).
    const double value = std::nearbyint(static_cast<double>(frames_) / seconds_);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "FPS: %.0f", value);
    text_.assign(buffer);
    Restart();
}

void FpsMeter::Restart() {
    seconds_ = 0.0;
    frames_ = 0;
}

void DrawFpsLabel(World& world, const std::string& text) {
    if (text.empty()) return;
    // A fortieth of the screen's height: readable on a phone and on a desktop window.
    const float size = std::max(18.0f, static_cast<float>(world.GetScreen().height) / 40.0f);
    OverlayStyle style;
    style.fontSize = size;
    style.bold = true;
    style.alignment = TextAlign::Center;
    style.background = {0.0f, 0.0f, 0.0f, 0.45f};
    world.GetUi().Overlay().Label(size * 0.3f, size * 0.12f, size * 5.5f, size * 1.25f, text, style);
}

}  // namespace ff
