#pragma once
// AnimationDriver: a character's (or label's) animation state machine on its
// object. Each frame, after the routines, it advances the machine and moves
// its targets (the object or named children) by the current state's tracks,
// added on top of wherever they are, so placements by others are kept.

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/animation/AnimationPose.hpp"
#include "platform/animation/AnimationStateMachine.hpp"
#include "platform/core/Quat.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class AnimationDriver : public Component {
  public:
    static void Describe(TypeBuilder<AnimationDriver>& type);

    std::shared_ptr<const AnimationController> controller;
    bool unscaledTime = false;  // UI animations that play while the game is frozen

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void Play(std::string_view state);
    void SetSpeed(float speed);
    float Speed() const;
    // Current state of layer 0: name test, length in seconds, loop flag, normalised time.
    AnimationStateInfo CurrentState() const;
    void SetNormalizedTime(float t);

  protected:
    void Animate() override;

  private:
    AnimationStateMachine* Machine() const;
    void ResolveTargets();
    void Apply(const AnimationPose& pose);

    struct Applied {
        Ref<SceneObject> object;
        Vec3 position;
        Vec3 scale = Vec3::One();
        Vec3 rotation;
        Quat rotationQuat;  // Quat::Euler(rotation), once worked out
        bool rotationQuatKnown = false;
        bool resolved = false;
    };
    mutable std::optional<AnimationStateMachine> machine_;
    std::array<Applied, AnimationPose::kMaxTargets> applied_{};
    AnimationPose pose_;
};

}  // namespace ff
