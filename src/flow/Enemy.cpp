/*
 * Registers the four references as a record, a plain value held in lists, not a component.
 */
#include "flow/Enemy.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void Enemy::Describe(TypeBuilder<Enemy>& type) {
    type.Field("EnemyObject", &Enemy::EnemyObject);
    type.Field("EnemyPoint", &Enemy::EnemyPoint);
    type.Field("EnemyTrigger", &Enemy::EnemyTrigger);
    type.Field("PlayerPoint", &Enemy::PlayerPoint);
}
FF_REGISTER_RECORD(Enemy)

}  // namespace ff
