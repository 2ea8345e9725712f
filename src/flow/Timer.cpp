/*
 * Adds up frame time in two counters while started: one decides when the countdown is over, the
 * other paces the label. Stopping only halts the counting, so a later start goes on from the time
 * already counted.
 */
#include "flow/Timer.hpp"

#include <string>

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void Timer::Describe(TypeBuilder<Timer>& type) {
    type.ReadOnly("interval", &Timer::Interval);
    type.ReadOnly("isStarted", &Timer::IsStarted);
    type.ReadOnly("time", &Timer::Elapsed);
    type.Operation("StartTimer", &Timer::StartTimer);
    type.Operation("GetTime", &Timer::GetTime);
    type.Operation("Stop", &Timer::Stop);
}
FF_REGISTER_COMPONENT(Timer)

void Timer::StartTimer(int32_t newInterval) {
    interval = newInterval;
    isStarted = true;
}

int32_t Timer::GetTime() const {
    // The cast drops the fraction: with an interval of 60, 0.9 s counted still gives 60 and 1.0 s
    // gives 59.
    return interval - static_cast<int32_t>(time);
}

void Timer::BeforeFirstFrame() {
    textField = GetObject().GetComponent<TextLabel>();
}

void Timer::ShowTime() {
    if (textField) textField->text = std::to_string(GetTime());
}

void Timer::EveryFrame() {
    if (!isStarted) return;
    time += FrameTime();
    timeToCheck += FrameTime();
    // The overshoot past a second is dropped, so updates drift a little apart.
    if (timeToCheck > checkInterval) {
        ShowTime();
        timeToCheck = 0.0f;
    }
    if (time > static_cast<float>(interval)) {
        // Listeners are called while isStarted is still true and before the label gets its final
        // value.
        if (TimeOverHandler.HasSubscribers(GetWorld())) TimeOverHandler.Raise(GetWorld());
        isStarted = false;
        ShowTime();
    }
}

}  // namespace ff
