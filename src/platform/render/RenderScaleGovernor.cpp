#include "platform/render/RenderScaleGovernor.hpp"

#include <algorithm>

namespace ff {

RenderScaleGovernor::RenderScaleGovernor(float chosen, bool adapts, float frameBudgetSeconds)
    : chosen_(chosen > 0.0f ? std::clamp(chosen, kMinRenderScale, 1.0f) : 0.0f),
      adapts_(chosen <= 0.0f && adapts),
      budget_(frameBudgetSeconds) {}

float RenderScaleGovernor::Scale() const {
    return chosen_ > 0.0f ? chosen_ : kSteps[step_];
}

float RenderScaleGovernor::Median() {
    std::nth_element(frames_.begin(), frames_.begin() + kWindow / 2, frames_.end());
    return frames_[kWindow / 2];
}

void RenderScaleGovernor::AddFrame(float busySeconds) {
    if (!adapts_) return;
    frames_[count_++] = busySeconds;
    if (count_ < kWindow) return;
    count_ = 0;
    const float median = Median();
    const float before = medianBeforeStepDown_;
    medianBeforeStepDown_ = 0.0f;
    if (before > 0.0f && median > before * kGainShare) {
        lowest_ = --step_;
    } else if (median > budget_ * kSlowShare && step_ < lowest_) {
        medianBeforeStepDown_ = median;
        ++step_;
    } else if (step_ > 0) {
        // Drawing cost grows with the pixels, the square of the scale; the
        // whole frame is counted as drawing, which errs on the safe side.
        const float larger = kSteps[step_ - 1] / kSteps[step_];
        if (median * larger * larger < budget_ * kRoomShare) --step_;
    }
}

}  // namespace ff
