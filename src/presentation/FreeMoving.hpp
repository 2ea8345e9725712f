#pragma once
// Drags a home point along under its object over the ground: the point takes
// the object's x and z every frame and keeps its own height.

#include "platform/scene/Component.hpp"
#include "platform/scene/NodeRef.hpp"

namespace ff {

class FreeMoving : public Component {
  public:
    static void Describe(TypeBuilder<FreeMoving>& type);

    NodeRef homePoint;

  protected:
    void EveryFrame() override;
};

}  // namespace ff
