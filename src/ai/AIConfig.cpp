/*
 * Binds the names used in asset data to the record's private fields, so that loading can fill what
 * the rest of the code sees only through const getters, and registers the type as an asset.
 */
#include "ai/AIConfig.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void AIConfig::Describe(TypeBuilder<AIConfig>& type) {
    type.Field("enemyName", &AIConfig::enemyName);
    type.Field("reward", &AIConfig::reward);
    type.Field("pullForce", &AIConfig::pullForce);
    type.Field("punchForce", &AIConfig::punchForce);
    type.Field("movingSpeed", &AIConfig::movingSpeed);
    type.Field("movingSpeedZ", &AIConfig::movingSpeedZ);
    type.Field("startHealth", &AIConfig::startHealth);
    type.Field("dmgMultiplier", &AIConfig::dmgMultiplier);
    // Divides the waits in ShpereAI: a value of 2 turns its 2-second opening wait into 1 second.
    type.Field("attackSpeed", &AIConfig::attackSpeed);
    type.Field("minPull", &AIConfig::minPull);
    type.Field("maxPull", &AIConfig::maxPull);
    type.Field("knockoutDmgLimit", &AIConfig::knockoutDmgLimit);
    type.Field("knockoutTime", &AIConfig::knockoutTime);
    type.Field("minDistance", &AIConfig::minDistance);
    type.Field("maxDistance", &AIConfig::maxDistance);
    type.Field("skinConfig", &AIConfig::skinConfig);
}
FF_REGISTER_ASSET(AIConfig)

}  // namespace ff
