#pragma once
// Keeps its object unrotated in the world, whatever its parent does
// (labels and shadows under spinning fighters).

#include "platform/scene/Component.hpp"

namespace ff {

class DisableRotation : public Component {
  public:
    static void Describe(TypeBuilder<DisableRotation>& type);

  protected:
    void AfterFrame() override;
};

}  // namespace ff
