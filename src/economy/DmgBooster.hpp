#pragma once
// A damage booster: every fist of the collector (on it and its active
// descendants) multiplies its damage by dmgFactor for `time` scaled seconds,
// each fist on its own; then the booster removes itself. A second booster
// during a boost multiplies again, and each boost undoes only its own factor.

#include <cstdint>

#include "economy/ICollectable.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class DmgBooster : public Component, public ICollectable {
  public:
    static void Describe(TypeBuilder<DmgBooster>& type);

    int32_t time = 0;  // seconds
    int32_t dmgFactor = 0;

    void Collect(SceneObject& obj) override;
};

}  // namespace ff
