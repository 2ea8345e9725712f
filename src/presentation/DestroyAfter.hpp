#pragma once
// Destroys its object lifeTime scaled seconds after DestroyWithDelay, which
// it calls itself on becoming active when DestroyOnEnable is set.

#include "platform/scene/Component.hpp"

namespace ff {

class DestroyAfter : public Component {
  public:
    static void Describe(TypeBuilder<DestroyAfter>& type);

    float lifeTime = 0.0f;
    bool DestroyOnEnable = false;

    void DestroyWithDelay();

  protected:
    void WhenActive() override;
};

}  // namespace ff
