#pragma once
// Applies an upgrade to the player's fighter the moment it is bought, so the
// start screen shows the health the fight will start with (the shop itself
// only stores the level, which the fighter reads at its next reset).

#include "economy/ShopEvent.hpp"
#include "economy/UpradableValue.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class Player;

class UpgradeApplier : public Component {
  public:
    static void Describe(TypeBuilder<UpgradeApplier>& type);

    Ref<Player> player;

  protected:
    void BeforeFirstFrame() override;

  private:
    void OnUpgrade(UpradableValue value, ShopEvent outcome);

    Connection upgradeConnection;
};

}  // namespace ff
