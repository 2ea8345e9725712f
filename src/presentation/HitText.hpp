#pragma once
// A flying damage number.

#include "platform/core/Rgba.hpp"
#include "presentation/FlyingText.hpp"

namespace ff {

class HitText : public FlyingText {
  public:
    static void Describe(TypeBuilder<HitText>& type);
    void SetHit(int32_t value, Rgba color);
};

}  // namespace ff
