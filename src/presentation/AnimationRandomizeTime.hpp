#pragma once
// Starts the animation on its object at a random point of its first half, so
// copies of one animation do not move in step.

#include "platform/scene/Component.hpp"

namespace ff {

class AnimationRandomizeTime : public Component {
  public:
    static void Describe(TypeBuilder<AnimationRandomizeTime>& type);

  protected:
    void BeforeFirstFrame() override;
};

}  // namespace ff
