#pragma once
// Legs: makes the walking animation follow the fighter's real movement. Each
// frame it measures how far its node moved and feeds the sideways and forward
// speeds ("SpeedX", "SpeedZ") and a playback speed to the legs' animation.

#include "platform/animation/AnimationDriver.hpp"

namespace ff {

class Legs : public Component {
  public:
    static void Describe(TypeBuilder<Legs>& type);

    bool IsStopped() const { return isStopped; }
    void SetIsStopped(bool stopped) { isStopped = stopped; }

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void ToIdle();

    Ref<AnimationDriver> animationDriver;
    float animationSpeedFactor = 0.0f;
    float maxAnimationSpeed = 0.0f;
    Vec3 oldPos;
    float speed = 0.0f;
    bool isStopped = false;
};

}  // namespace ff
