#pragma once
// Measures the signed angle (degrees, about world +z) between the direction
// to the opponent and the direction to a marker in front of this fighter;
// the fighter chooses its straight punch by it.

#include "platform/scene/Component.hpp"
#include "platform/scene/NodeRef.hpp"

namespace ff {

class Compas : public Component {
  public:
    static void Describe(TypeBuilder<Compas>& type);

    NodeRef enemyRootTransform;
    NodeRef rootTransform;
    NodeRef forwardTransform;

    float Angle() const { return angle; }

  protected:
    void EveryFrame() override;

  private:
    float angle = 0.0f;
};

}  // namespace ff
