#pragma once
// Marks the centre of a fighting area; a body standing here may walk up to
// Radius along world x and z.

#include "platform/scene/Component.hpp"

namespace ff {

class HomePoint : public Component {
  public:
    static void Describe(TypeBuilder<HomePoint>& type);

    float radius = 0.0f;
    float Radius() const { return radius; }
};

}  // namespace ff
