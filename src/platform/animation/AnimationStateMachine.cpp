/*
 * Plays the states of a shared, read-only controller: it keeps the current state, the time spent
 * in it and one float per parameter, with triggers stored as 0 or 1 once set or reset. Update
 * advances the time and takes at most one transition, and Sample then turns state and time into a
 * pose without changing the machine. Time runs on past the state's length and is wrapped or
 * clamped only when read, so that exit times can count several passes.
 */
#include "platform/animation/AnimationStateMachine.hpp"

#include <cmath>
#include <utility>

namespace ff {

namespace {

// Interpolates linearly between the two keys around t and holds the first or last value outside
// them. The list must not be empty and its times must not go down. Between keys at 0 and 0.3, t =
// 0.1 gives f = 1/3. With two keys at the same time, t at that moment skips both and starts from
// the second, so the division never sees a zero span.
Vec3 SampleTrack(const AnimationTrack& track, float t) {
    const std::vector<AnimationKeyframe>& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKeyframe& b = keys[i];
        if (t < b.time) {
            const AnimationKeyframe& a = keys[i - 1];
            const float f = (t - a.time) / (b.time - a.time);
            return a.value + (b.value - a.value) * f;
        }
    }
    return keys.back().value;
}

}  // namespace

// The controller must not be null and needs at least one state. The values are sized once and
// share their indices with the controller's parameters.
AnimationStateMachine::AnimationStateMachine(std::shared_ptr<const AnimationController> controller)
    : controller_(std::move(controller)), values_(controller_->parameters.size(), 0.0f) {
    Reset();
}

// Restores the parameters and the default state, but leaves the playback speed as it is.
void AnimationStateMachine::Reset() {
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i] = controller_->parameters[i].defaultValue;
    Enter(controller_->defaultState);
}

// Gives -1 for an unknown name and for a wrong type alike, so SetFloat cannot raise a trigger and
// SetTrigger cannot overwrite a float.
int AnimationStateMachine::FindParameter(std::string_view name, AnimationParameterType type) const {
    const int index = controller_->FindParameter(name);
    if (index < 0 || controller_->parameters[static_cast<size_t>(index)].type != type) return -1;
    return index;
}

// The trigger stays set over any number of updates until a transition that tests it is taken, or
// until ResetTrigger or Reset is called.
bool AnimationStateMachine::SetTrigger(std::string_view name) {
    const int index = FindParameter(name, AnimationParameterType::Trigger);
    if (index < 0) return false;
    values_[static_cast<size_t>(index)] = 1.0f;
    return true;
}

bool AnimationStateMachine::ResetTrigger(std::string_view name) {
    const int index = FindParameter(name, AnimationParameterType::Trigger);
    if (index < 0) return false;
    values_[static_cast<size_t>(index)] = 0.0f;
    return true;
}

bool AnimationStateMachine::SetFloat(std::string_view name, float value) {
    const int index = FindParameter(name, AnimationParameterType::Float);
    if (index < 0) return false;
    values_[static_cast<size_t>(index)] = value;
    return true;
}

float AnimationStateMachine::GetFloat(std::string_view name) const {
    const int index = FindParameter(name, AnimationParameterType::Float);
    return index < 0 ? 0.0f : values_[static_cast<size_t>(index)];
}

bool AnimationStateMachine::Play(std::string_view name) {
    const int index = controller_->FindState(name);
    if (index < 0) return false;
    Enter(index);
    return true;
}

// Entering the current state again restarts it from 0. Parameters are kept, so a trigger that is
// still waiting can act in the new state.
void AnimationStateMachine::Enter(int state) {
    current_ = state;
    time_ = 0.0;
}

// Counts passes: 1.5 seconds in a state of length 0.6 give 2.5. A state of length 0 counts as
// finished at once, which also avoids the division by zero.
double AnimationStateMachine::UnwrappedNormalizedTime() const {
    const float length = controller_->states[static_cast<size_t>(current_)].length;
    return length > 0.0f ? time_ / length : 1.0;
}

// True when the source state, the exit time and all conditions fit; it changes nothing, so a
// failed test uses up no trigger. From any state, a transition into the current one needs
// canEnterSelf, or a lasting condition would restart the state in every update.
bool AnimationStateMachine::Holds(const AnimationTransition& transition) const {
    if (transition.from == AnimationTransition::kAnyState) {
        if (transition.to == current_ && !transition.canEnterSelf) return false;
    } else if (transition.from != current_) {
        return false;
    }
    if (transition.hasExitTime && UnwrappedNormalizedTime() < transition.exitTime) return false;
    for (const AnimationCondition& c : transition.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        switch (c.kind) {
            case AnimationConditionKind::TriggerSet:
                if (v == 0.0f) return false;
                break;
            case AnimationConditionKind::Greater:
                // The comparisons are strict, so a value equal to the threshold fails both kinds.
                // Through the negation NaN fails as well.
                if (!(v > c.threshold)) return false;
                break;
            case AnimationConditionKind::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void AnimationStateMachine::Update(float dt) {
    const AnimationState& state = controller_->states[static_cast<size_t>(current_)];
    time_ += static_cast<double>(dt) * speed_ * state.speed;
    if (time_ < 0.0) time_ = 0.0;  // playing backwards stops at the start

    // The first transition in the list that holds wins, and the return limits an update to one
    // step. Just the triggers it tested are cleared, and this happens before the next update could
    // see them again. Time beyond the exit point is not carried over to the new state.
    for (const AnimationTransition& transition : controller_->transitions) {
        if (!Holds(transition)) continue;
        for (const AnimationCondition& c : transition.conditions) {
            if (c.kind == AnimationConditionKind::TriggerSet)
                values_[static_cast<size_t>(c.parameter)] = 0.0f;
        }
        Enter(transition.to);
        return;
    }
}

AnimationStateInfo AnimationStateMachine::CurrentState() const {
    const AnimationState& state = controller_->states[static_cast<size_t>(current_)];
    double t = UnwrappedNormalizedTime();
    // Looping states report the fraction of the current pass, 2.5 becoming 0.5. Others are not
    // clamped and go above 1 after their end.
    if (state.loop) t -= std::floor(t);
    return {state.name, state.length, state.loop, static_cast<float>(t)};
}

void AnimationStateMachine::SetNormalizedTime(float t) {
    const float length = controller_->states[static_cast<size_t>(current_)].length;
    // Zero, negative and NaN values all go to the start. Values above 1 are kept, so 2.5 in a
    // state of length 0.6 sets 1.5 seconds and can satisfy an exit time of 2.
    time_ = t > 0.0f ? static_cast<double>(t) * length : 0.0;
}

// All targets are reset to neutral first, so nothing stays in the reused pose from an earlier
// state. The pose array is fixed, so the controller may have no more than kMaxTargets targets, a
// limit the JSON reader enforces.
void AnimationStateMachine::Sample(AnimationPose& pose) const {
    pose.count = static_cast<int>(controller_->targets.size());
    for (int i = 0; i < pose.count; ++i)
        pose.targets[static_cast<size_t>(i)] = AnimationTargetPose{};

    const AnimationState& state = controller_->states[static_cast<size_t>(current_)];
    double local = 0.0;
    if (state.length > 0.0f) {
        // At 1.5 seconds in a state of length 0.6, a looping state samples at 0.3 and another
        // holds at 0.6. At exactly 0.6 the loop is back at 0. The wrap is done in double, so long
        // runs lose little precision before the narrowing to float.
        local = state.loop ? std::fmod(time_, static_cast<double>(state.length))
                           : std::fmin(time_, static_cast<double>(state.length));
    }
    const float t = static_cast<float>(local);
    for (const AnimationTrack& track : state.tracks) {
        const Vec3 v = SampleTrack(track, t);
        AnimationTargetPose& target = pose.targets[static_cast<size_t>(track.target)];
        switch (track.property) {
            case AnimationProperty::Position:
                target.position = v;
                break;
            case AnimationProperty::Scale:
                target.scale = v;
                break;
            case AnimationProperty::Rotation:
                target.rotation = v;
                break;
            case AnimationProperty::Alpha:
                target.alpha = v.x;
                break;
        }
    }
}

}  // namespace ff
