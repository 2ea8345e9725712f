#pragma once
// Walks the fighter sideways after the slider on its object: the slider's
// 0..1 places the target half a unit either side of the fighter's start,
// approached at 3 units per second.

#include "platform/scene/Component.hpp"

namespace ff {

class Fighter;
class SliderWidget;

class SliderControll : public Component {
  public:
    static void Describe(TypeBuilder<SliderControll>& type);

    static constexpr float kSpeed = 3.0f;

    Ref<Fighter> fighter;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    Ref<SliderWidget> slider;
    Vec3 pos;  // the fighter's start
};

}  // namespace ff
