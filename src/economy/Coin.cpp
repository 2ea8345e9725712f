/*
 * Announces the coin's value before asking the world to destroy its object; the collector passed
 * to Collect is not used.
 */
#include "economy/Coin.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void Coin::Describe(TypeBuilder<Coin>& type) {
    type.Field("value", &Coin::value);
    type.Operation("Collect", &Coin::Collect);
}
FF_REGISTER_COMPONENT(Coin)

void Coin::Collect(SceneObject&) {
    if (PickCoinHandler.HasSubscribers(GetWorld())) PickCoinHandler.Raise(GetWorld(), value);
    GetWorld().Destroy(GetObject());
}

}  // namespace ff
