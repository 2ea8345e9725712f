#pragma once
// Keeps its object (a camera) at the offset it had from a moving target when
// it became active, catching up by frame time × followSpeed of the gap every
// frame. Rotation is left alone.

#include "platform/scene/Component.hpp"
#include "platform/scene/NodeRef.hpp"

namespace ff {

class CameraFollow : public Component {
  public:
    static void Describe(TypeBuilder<CameraFollow>& type);

    NodeRef targer;
    float followSpeed = 0.0f;  // catch-up rate per second

  protected:
    void WhenActive() override;
    void EveryFrame() override;

  private:
    Vec3 offset;  // follower minus target
};

}  // namespace ff
