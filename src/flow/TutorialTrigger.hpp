#pragma once
// A trigger volume that shows one tutorial panel when anything enters it,
// then removes itself. It does not move the tutorial's step.

#include <cstdint>

#include "platform/scene/Component.hpp"

namespace ff {

class Tutorial;

class TutorialTrigger : public Component {
  public:
    static void Describe(TypeBuilder<TutorialTrigger>& type);

    int32_t step = 0;

  protected:
    void BeforeFirstFrame() override;
    void WhenTriggerEntered(SceneObject& other) override;

  private:
    Ref<Tutorial> tutorial;
};

}  // namespace ff
