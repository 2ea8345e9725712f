#pragma once
// A teleport target for scene events: jumps to a node's or a point's world
// position. Rotation and physics state are left alone.

#include "platform/scene/Component.hpp"

namespace ff {

class TeleportableObject : public Component {
  public:
    static void Describe(TypeBuilder<TeleportableObject>& type);

    void TeleportTo(Node* point);  // a node that is gone leaves it where it is
    void TeleportTo(Vec3 position);
};

}  // namespace ff
