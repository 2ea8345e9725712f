#pragma once
// A med kit: heals the collector by hp (clamped to its start health) and
// removes itself. A collector without health leaves it where it is.

#include <cstdint>

#include "economy/ICollectable.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class MedKit : public Component, public ICollectable {
  public:
    static void Describe(TypeBuilder<MedKit>& type);

    int32_t hp = 0;

    void Collect(SceneObject& obj) override;
};

}  // namespace ff
