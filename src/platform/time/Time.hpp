#pragma once
// Scaled and real time of the frame loop. Frame time is real time × time
// scale (capped, so a long stall does not explode the simulation); physics
// runs in fixed steps of 0.02 s drawn from an accumulator of frame time.
// A hold (hit-stop) keeps frame time at 0 for a few real seconds' frames.

#include <cstdint>

namespace ff {

class Time {
  public:
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 10;

    // Advances the clocks for a new frame of `realSeconds`.
    void BeginFrame(float realSeconds);
    // A frame of a paused game: no clock moves and both frame times are 0.
    void BeginPausedFrame();
    // Holds scaled time still for the next `realSeconds` of frames (a
    // hit-stop): frame time is 0 meanwhile, real time runs on. A longer hold
    // replaces a shorter one, a shorter one changes nothing.
    void Hold(float realSeconds);
    bool IsHolding() const { return holdLeft_ > 0.0f; }
    // How many fixed steps this frame runs (consumes the accumulator).
    int TakePhysicsSteps();

    float FrameTime() const { return frameTime_; }
    float RealFrameTime() const { return realFrameTime_; }
    float PhysicsStepTime() const { return kPhysicsStep; }
    double Now() const { return now_; }
    double RealNow() const { return realNow_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    int64_t FrameCount() const { return frameCount_; }
    void SetMaxFrameTime(float seconds) { maxFrameTime_ = seconds; }

  private:
    float frameTime_ = 0.0f;
    float realFrameTime_ = 0.0f;
    double now_ = 0.0;
    double realNow_ = 0.0;
    double accumulator_ = 0.0;
    float timeScale_ = 1.0f;
    float maxFrameTime_ = 1.0f / 3.0f;
    float holdLeft_ = 0.0f;
    int64_t frameCount_ = 0;
};

}  // namespace ff
