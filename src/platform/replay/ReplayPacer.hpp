#pragma once
// Paces a replay shown in a window: the recorded frames come at their own
// seconds, scaled by the speed (0.25 to 8 times), so the fight looks as it
// was played; paused, nothing comes but the frames asked for one at a time.
// A stall of the viewer's machine does not make the replay race to catch up.

namespace ff {

class ReplayPacer {
  public:
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 8.0;

    explicit ReplayPacer(double speed = 1.0);

    double Speed() const { return speed_; }
    void Faster();  // twice as fast, up to kMaxSpeed
    void Slower();  // half as fast, down to kMinSpeed
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    // A paused replay plays one more frame.
    void StepOnce();

    // `wallSeconds` of the viewer's time have passed since the last call.
    void Advance(double wallSeconds);
    // Whether the next frame, lasting `frameSeconds` as recorded, is due now;
    // if so it counts as played.
    bool TakeFrame(float frameSeconds);

  private:
    double speed_;
    double budget_ = 0.0;  // recorded seconds that may play now
    bool paused_ = false;
    int steps_ = 0;
};

}  // namespace ff
