#pragma once
// Turns the death of any enemy (a fighter with an AI) into a bound event,
// for the scene's own reactions; the player's death is ignored.

#include "platform/scene/Component.hpp"
#include "platform/signal/BoundEvent.hpp"

namespace ff {

class WinHandlerComponent : public Component {
  public:
    static void Describe(TypeBuilder<WinHandlerComponent>& type);

    BoundEvent deathEvent;

  protected:
    void WhenCreated() override;

  private:
    void OnEnemyDeath(SceneObject& obj);

    Connection deathConnection;
};

}  // namespace ff
