#pragma once
// EnemySwitcher: hands the enemy the player has just reached to every
// component that follows the current enemy, then lets that enemy act.

#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class EnemySwitcher : public Component {
  public:
    static void Describe(TypeBuilder<EnemySwitcher>& type);
    void SwitchEnemy(SceneObject& enemy);

  protected:
    void WhenCreated() override;
    void WhenInactive() override;

  private:
    std::vector<Ref<Component>> initializables;
    Connection triggerConnection;
};

}  // namespace ff
