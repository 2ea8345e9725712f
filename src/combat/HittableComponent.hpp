#pragma once
// Lets any object with health lose 1 point whenever an object tagged
// targetTag bumps into it (the health's protection window still applies).

#include <string>

#include "platform/scene/Component.hpp"

namespace ff {

class HealthComponent;

class HittableComponent : public Component {
  public:
    static void Describe(TypeBuilder<HittableComponent>& type);

    std::string targetTag;

  protected:
    void BeforeFirstFrame() override;
    void WhenCollisionBegins(const Collision& collision) override;

  private:
    Ref<HealthComponent> healthComponent;
};

}  // namespace ff
