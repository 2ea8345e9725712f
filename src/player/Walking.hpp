#pragma once
// Walks its object in a straight line to nextPoint at `speed` and switches
// itself off on arrival (within 0.05).

#include "platform/scene/NodeRef.hpp"

namespace ff {

class Walking : public Component {
  public:
    static void Describe(TypeBuilder<Walking>& type);

    float speed = 0.0f;  // world units per second
    NodeRef nextPoint;

    void SetNextPoint(Node& point);

  protected:
    void EveryFrame() override;
};

}  // namespace ff
