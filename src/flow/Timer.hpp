#pragma once
// The round's countdown: counts scaled seconds while started, writes the
// whole seconds left on the label on its own object a little more than once
// a second, and stops (raising TimeOverHandler) once the time is over.
// Running out of time ends nothing by itself: the remaining seconds only
// feed the round's time bonus.

#include <cstdint>

#include "platform/scene/Component.hpp"
#include "platform/signal/WorldSignal.hpp"

namespace ff {

class TextLabel;

class Timer : public Component {
  public:
    static void Describe(TypeBuilder<Timer>& type);

    static inline WorldSignal<>
        TimeOverHandler;  // shared by the timers of a world; nobody in the game listens
    static constexpr float checkInterval = 1.0f;

    // Neither the counted time nor the label is reset: one countdown per object life.
    void StartTimer(int32_t newInterval);
    // The interval minus the whole seconds counted (−1 after a long overshoot).
    int32_t GetTime() const;
    void Stop() { isStarted = false; }

    int32_t Interval() const { return interval; }
    bool IsStarted() const { return isStarted; }
    float Elapsed() const { return time; }

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void ShowTime();

    int32_t interval = 0;
    bool isStarted = false;
    float time = 0.0f;
    float timeToCheck = 0.0f;
    Ref<TextLabel> textField;
};

}  // namespace ff
