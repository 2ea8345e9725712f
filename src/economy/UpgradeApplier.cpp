/*
 * Turns a successful purchase into a reset of the player; refusals are ignored.
 */
#include "economy/UpgradeApplier.hpp"

#include "economy/Shop.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "player/Player.hpp"

namespace ff {

void UpgradeApplier::Describe(TypeBuilder<UpgradeApplier>& type) {
    type.Field("player", &UpgradeApplier::player);
}
FF_REGISTER_COMPONENT(UpgradeApplier)

void UpgradeApplier::BeforeFirstFrame() {
    upgradeConnection = Shop::UpgradeHandler.Subscribe(GetWorld(), this, &UpgradeApplier::OnUpgrade);
}

// The shop stores the new level before it raises the signal, so the reset already finds it there.
void UpgradeApplier::OnUpgrade(UpradableValue, ShopEvent outcome) {
    if (outcome == ShopEvent::Success && player) player->ResetGame();
}

}  // namespace ff
