/*
 * Turns real frame durations into scaled time and fixed physics steps: BeginFrame fills the
 * accumulator, then TakePhysicsSteps drains it, carrying any remainder into the next frame.
 */
#include "platform/time/Time.hpp"

#include <algorithm>

namespace ff {

void Time::BeginFrame(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.0f);
    realFrameTime_ = realSeconds;
    realNow_ += realSeconds;
    frameTime_ = std::min(realSeconds, maxFrameTime_) * timeScale_;
    // The frame that uses up the hold is still frozen: 0.04 s at 60 fps stops three frames.
    if (holdLeft_ > 0.0f) {
        holdLeft_ -= realSeconds;
        frameTime_ = 0.0f;
    }
    now_ += frameTime_;
    accumulator_ += frameTime_;
    ++frameCount_;
}

void Time::BeginPausedFrame() {
    frameTime_ = 0.0f;
    realFrameTime_ = 0.0f;
}

void Time::Hold(float realSeconds) {
    holdLeft_ = std::max(holdLeft_, realSeconds);
}

int Time::TakePhysicsSteps() {
    constexpr double kSlack = 1e-7;  // so 50 frames of 0.02 s give exactly 50 steps
    int steps = 0;
    while (accumulator_ + kSlack >= kPhysicsStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kPhysicsStep;
        ++steps;
    }
    // Drops the backlog after a stall: 0.33 s runs 10 steps, and the 0.13 s left is cut to 0.02.
    if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, double{kPhysicsStep});
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

}  // namespace ff
