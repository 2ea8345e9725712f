/*
 * Hands the boost to each fist found from the collector downwards, then destroys the booster's own
 * object.
 */
#include "economy/DmgBooster.hpp"

#include <vector>

#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void DmgBooster::Describe(TypeBuilder<DmgBooster>& type) {
    type.Field("time", &DmgBooster::time);
    type.Field("dmgFactor", &DmgBooster::dmgFactor);
    type.Operation("Collect", &DmgBooster::Collect);
}
FF_REGISTER_COMPONENT(DmgBooster)

void DmgBooster::Collect(SceneObject& obj) {
    // The boost runs on each fist, so it outlives this booster.
    obj.VisitComponentsInChildren<ShpereFist>([this](ShpereFist& fist) {
        // With dmgFactor 2, a fist whose multiplier is 1.5 hits at 3 until its boost ends.
        fist.BoostDamage(static_cast<float>(dmgFactor), static_cast<float>(time));
    });
    GetWorld().Destroy(GetObject());
}

}  // namespace ff
