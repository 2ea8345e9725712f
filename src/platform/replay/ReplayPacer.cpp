/*
 * Keeps a budget of recorded seconds: Advance fills it from wall time and TakeFrame spends it
 * frame by frame, so one Advance can release several frames or none. While paused, counted steps
 * stand in for the budget.
 */
#include "platform/replay/ReplayPacer.hpp"

#include <algorithm>

namespace ff {

namespace {
// A longer stall of the viewer's loop (a dragged window, a debugger) counts as this long.
constexpr double kMaxStallSeconds = 0.1;
}  // namespace

ReplayPacer::ReplayPacer(double speed) : speed_(std::clamp(speed, kMinSpeed, kMaxSpeed)) {}

void ReplayPacer::Faster() {
    speed_ = std::min(speed_ * 2.0, kMaxSpeed);
}

void ReplayPacer::Slower() {
    speed_ = std::max(speed_ / 2.0, kMinSpeed);
}

void ReplayPacer::SetPaused(bool paused) {
    paused_ = paused;
    // Leftover time or steps must not carry over into the other mode.
    budget_ = 0.0;
    steps_ = 0;
}

void ReplayPacer::StepOnce() {
    if (paused_) ++steps_;
}

void ReplayPacer::Advance(double wallSeconds) {
    if (paused_ || wallSeconds <= 0.0) return;
    // A stall of 0.5 s at speed 2 adds 0.1 * 2 = 0.2 recorded seconds.
    budget_ += std::min(wallSeconds, kMaxStallSeconds) * speed_;
}

bool ReplayPacer::TakeFrame(float frameSeconds) {
    if (paused_) {
        if (steps_ == 0) return false;
        --steps_;
        return true;
    }
    if (budget_ < frameSeconds) return false;
    budget_ -= frameSeconds;
    return true;
}

}  // namespace ff
