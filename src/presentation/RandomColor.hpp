#pragma once
// Tints the mesh on its object with a random colour before its first frame:
// three values 0..255, used as colour bytes (opaque).

#include "platform/scene/Component.hpp"

namespace ff {

class RandomColor : public Component {
  public:
    static void Describe(TypeBuilder<RandomColor>& type);

    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;

  protected:
    void BeforeFirstFrame() override;
};

}  // namespace ff
