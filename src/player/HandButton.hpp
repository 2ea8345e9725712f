#pragma once
// A single on-screen button bound to one fist: hold to pull, release to
// punch with a fixed force.

#include "platform/scene/Component.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace ff {

class ShpereFist;

class HandButton : public Component, public PointerHandler {
  public:
    static void Describe(TypeBuilder<HandButton>& type);

    static constexpr float kPullForce = 7.0f;
    static constexpr float kPunchForce = 2000.0f;

    Ref<ShpereFist> fist;

    void WhenPointerDown(const PointerEvent& event) override;
    void WhenPointerUp(const PointerEvent& event) override;

  private:
    Sequence PullHand();
};

}  // namespace ff
