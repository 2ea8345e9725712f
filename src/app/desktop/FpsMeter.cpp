#include "app/desktop/FpsMeter.hpp"

#include <cmath>
#include <cstdio>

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

}  // namespace ff
