#pragma once
// PunchBot: a seeded random stand-in for a player's finger on the punch area.
// Before each frame it may put a pointer event on the world's UI queue: it
// waits a random pause, presses somewhere on the area, holds for a random
// time (sometimes only a tap, sometimes sliding sideways, which walks the
// fighter through the area's joystick) and lets go. While its fighter is knocked out
// it takes the finger off and waits until the stun is over and a moment more.

#include <cstdint>

#include "platform/random/Random.hpp"
#include "platform/ui/UiRect.hpp"

namespace ff {

class World;

struct PunchBotStyle {
    float minPause = 0.15f;  // seconds between a release and the next press
    float maxPause = 1.0f;
    float minHold = 0.25f;  // a full pull-back takes about half a second
    float maxHold = 1.1f;
    float tapChance = 0.2f;    // a press let go after a frame or two
    float slideChance = 0.3f;  // a hold that slides sideways (walks while it charges)
    float maxSlide = 130.0f;   // pixels
    float reaction = 0.3f;     // seconds from the end of a stun to the next press
};

class PunchBot {
  public:
    PunchBot(uint32_t seed, ScreenRect area, PunchBotStyle style = {});

    // Decides this frame's input: call before the world's Tick of `frameSeconds`.
    void BeforeFrame(World& world, float frameSeconds, bool stunned);

    int Presses() const { return presses_; }
    int Taps() const { return taps_; }

  private:
    enum class State { Pausing, Holding, Stunned };
    void Press(World& world, float frameSeconds);
    void Release(World& world);

    Random random_;
    ScreenRect area_;
    PunchBotStyle style_;
    State state_ = State::Pausing;
    float timer_ = 0.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float slide_ = 0.0f;  // pixels still to slide in this hold
    int presses_ = 0;
    int taps_ = 0;
};

}  // namespace ff
