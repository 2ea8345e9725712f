#pragma once
// A flying stun text; its wording comes from its template.

#include "platform/core/Rgba.hpp"
#include "presentation/FlyingText.hpp"

namespace ff {

class StunText : public FlyingText {
  public:
    static void Describe(TypeBuilder<StunText>& type);
    void SetTextColor(Rgba color);
};

}  // namespace ff
