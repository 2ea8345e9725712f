#pragma once
// HealthSetter: gives the fighter's health the start health of a record
// before its first frame.

#include <memory>

#include "ai/AIConfig.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class HealthSetter : public Component {
  public:
    static void Describe(TypeBuilder<HealthSetter>& type);

  protected:
    void BeforeFirstFrame() override;

  private:
    std::shared_ptr<const AIConfig> config;
};

}  // namespace ff
