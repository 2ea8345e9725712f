/*
 * A small state machine that plays random draws out as Down, Move and Up events of pointer 1.
 * BeforeFrame runs one timer down and, when it ends, presses or releases; a stun overrides both.
 * Press settles the place, the slide and the length of the hold at once, and later frames carry
 * them out. The order of the draws matters: adding or moving one changes what the same seed plays.
 */
#include "app/shared/PunchBot.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

PunchBot::PunchBot(uint32_t seed, ScreenRect area, PunchBotStyle style)
    : random_(seed), area_(area), style_(style) {
    timer_ = random_.Range(style_.minPause, style_.maxPause);
}

void PunchBot::BeforeFrame(World& world, float frameSeconds, bool stunned) {
    if (stunned) {
        if (state_ == State::Holding) Release(world);  // lost: the control is off
        state_ = State::Stunned;
        // Set again on every stunned frame, so the wait starts counting only after the last of
        // them.
        timer_ = style_.reaction;
        return;
    }
    // The whole slide goes out as one move on the frame after the press.
    if (state_ == State::Holding && slide_ != 0.0f) {
        x_ += slide_;
        slide_ = 0.0f;
        world.GetUi().QueuePointer({PointerEvent::Kind::Move, 1, x_, y_});
    }
    timer_ -= frameSeconds;
    if (timer_ > 0.0f) return;
    switch (state_) {
        case State::Pausing:
        case State::Stunned:
            Press(world, frameSeconds);
            break;
        case State::Holding:
            Release(world);
            state_ = State::Pausing;
            timer_ = random_.Range(style_.minPause, style_.maxPause);
            break;
    }
}

void PunchBot::Press(World& world, float frameSeconds) {
    // Keep clear of the edges, where a finger would slide off the area.
    x_ = random_.Range(area_.x + area_.width * 0.1f, area_.x + area_.width * 0.9f);
    y_ = random_.Range(area_.y + area_.height * 0.1f, area_.y + area_.height * 0.9f);
    world.GetUi().QueuePointer({PointerEvent::Kind::Down, 1, x_, y_});
    ++presses_;
    state_ = State::Holding;
    slide_ = 0.0f;
    if (random_.Range(0.0f, 1.0f) < style_.slideChance) {
        const float slide = random_.Range(style_.maxSlide * 0.3f, style_.maxSlide);
        slide_ = random_.Range(0, 2) == 0 ? -slide : slide;
    }
    if (random_.Range(0.0f, 1.0f) < style_.tapChance) {
        ++taps_;
        // A draw of 1 lets go on the very next frame: that frame's countdown brings the timer to
        // zero.
        timer_ = static_cast<float>(random_.Range(1, 3)) * frameSeconds;
    } else {
        timer_ = random_.Range(style_.minHold, style_.maxHold);
    }
}

void PunchBot::Release(World& world) {
    world.GetUi().QueuePointer({PointerEvent::Kind::Up, 1, x_, y_});
}

}  // namespace ff
