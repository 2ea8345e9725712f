#pragma once
// EnemyTrigger: the trigger volume in front of an enemy. When the player
// walks into it, it announces its enemy and removes itself.

#include "platform/scene/Component.hpp"
#include "platform/signal/WorldSignal.hpp"

namespace ff {

class EnemyTrigger : public Component {
  public:
    static void Describe(TypeBuilder<EnemyTrigger>& type);
    static inline WorldSignal<SceneObject&> TouchTriggerHandler;

  protected:
    void WhenTriggerEntered(SceneObject& other) override;

  private:
    Ref<SceneObject> enemy;
};

}  // namespace ff
