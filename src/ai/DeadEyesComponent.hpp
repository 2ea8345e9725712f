#pragma once
// DeadEyesComponent: swaps a face's open eyes for its dead ones. The scene
// binds Death to the fighter's death event.

#include <vector>

#include "platform/scene/Component.hpp"

namespace ff {

class DeadEyesComponent : public Component {
  public:
    static void Describe(TypeBuilder<DeadEyesComponent>& type);
    void Death();

  private:
    std::vector<Ref<SceneObject>> liveEyes;
    std::vector<Ref<SceneObject>> deadEyes;
};

}  // namespace ff
