#pragma once
// A bar of how far a fighter has walked aside from a point: the sideways
// (world x) distance over `distance`, full at `distance`. The tutorial's
// first lesson shows it, so the player sees how long to keep dragging.

#include "platform/scene/Component.hpp"
#include "platform/scene/NodeRef.hpp"

namespace ff {

class SliderWidget;

class WalkMeter : public Component {
  public:
    static void Describe(TypeBuilder<WalkMeter>& type);

    NodeRef walker;
    NodeRef from;
    float distance = 1.0f;
    Ref<SliderWidget> slider;  // on its own object when unset

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;
};

}  // namespace ff
