#pragma once
// Keeps its object (a camera) at the offset it had from `targer` when it
// became active, catching up by followSpeed × frame time of the gap each
// frame. Rotation is left alone.

#include "platform/scene/NodeRef.hpp"

namespace ff {

class CameraFollow : public Component {
  public:
    static void Describe(TypeBuilder<CameraFollow>& type);

    NodeRef targer;
    float followSpeed = 0.0f;  // fraction of the gap closed per second

    Vec3 Offset() const { return offset; }

  protected:
    void WhenActive() override;
    void EveryFrame() override;

  private:
    Vec3 offset;
};

}  // namespace ff
