#pragma once
// An editor marker: a wire sphere of `radius` around the object. The running
// game draws nothing; the values are kept for the editor.

#include "platform/core/Rgba.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class CircleGizmo : public Component {
  public:
    static void Describe(TypeBuilder<CircleGizmo>& type);

    float radius = 0.0f;
    Rgba color;
};

}  // namespace ff
