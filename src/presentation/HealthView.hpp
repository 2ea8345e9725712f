#pragma once
// A health bar: a slider at health ÷ start health and the number beside it.
// A bar that follows the current enemy gets its health through Initialize.

#include "common/IInitializable.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class HealthComponent;
class SliderWidget;
class TextLabel;

class HealthView : public Component, public IInitializable {
  public:
    static void Describe(TypeBuilder<HealthView>& type);
    void Initialize(SceneObject& obj) override;

  protected:
    void BeforeFirstFrame() override;

  private:
    void UpdateHealth(int32_t health);

    Ref<HealthComponent> healthComponent;
    Ref<SliderWidget> slider;
    Ref<TextLabel> textField;
    ConnectionList healthConnections;  // an earlier component's stays
};

}  // namespace ff
