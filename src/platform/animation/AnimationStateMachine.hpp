#pragma once
// The runtime of one animated object over a shared AnimationController:
// parameter values, the current state and its playhead. Transitions are
// instant (no blending). Triggers stay set until a transition consumes them;
// whatever is set during a frame takes effect at the next Update, which the
// engine runs once per frame after the per-frame work.
// Nothing here allocates after construction.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationController.hpp"
#include "platform/animation/AnimationPose.hpp"

namespace ff {

struct AnimationStateInfo {
    std::string_view name;
    float length = 0.0f;  // seconds
    bool loop = false;
    // Like a playhead: past 1 once a non-looping state has played out; a
    // looping state wraps to 0..1. A state of length 0 reads 1 (or 0 looping).
    float normalizedTime = 0.0f;

    bool IsName(std::string_view n) const { return name == n; }
};

class AnimationStateMachine {
  public:
    explicit AnimationStateMachine(std::shared_ptr<const AnimationController> controller);

    // Back to the default state at time 0 with default parameters.
    void Reset();

    // False when the controller has no parameter of that name and kind.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 for an unknown name

    // Jumps to the state at time 0; false (nothing changes) for an unknown name.
    bool Play(std::string_view name);
    void SetSpeed(float speed) { speed_ = speed; }
    float Speed() const { return speed_; }

    // Advances the playhead by dt x speed x the state's speed, then takes the
    // first transition (in definition order) that holds; at most one per call.
    void Update(float dt);

    AnimationStateInfo CurrentState() const;
    void SetNormalizedTime(float t);

    void Sample(AnimationPose& pose) const;

    const AnimationController& Controller() const { return *controller_; }

  private:
    int FindParameter(std::string_view name, AnimationParameterType type) const;
    // Playhead over the state's length without wrapping (exit times use it).
    double UnwrappedNormalizedTime() const;
    bool Holds(const AnimationTransition& transition) const;
    void Enter(int state);

    std::shared_ptr<const AnimationController> controller_;
    std::vector<float> values_;  // per parameter; triggers hold 1 while set
    int current_ = 0;
    double time_ = 0.0;  // seconds into the current state; double keeps long loops exact
    float speed_ = 1.0f;
};

}  // namespace ff
