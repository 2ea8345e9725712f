#pragma once
// The scene objects of one station of a walking level. Only PlayerPoint is
// read by the level's logic; the rest keeps the station together in data.

#include "platform/scene/Ref.hpp"

namespace ff {

class SceneObject;
template <typename T>
class TypeBuilder;

struct Enemy {
    static void Describe(TypeBuilder<Enemy>& type);

    Ref<SceneObject> EnemyObject;   // the enemy fighter
    Ref<SceneObject> EnemyPoint;    // the enemy's place
    Ref<SceneObject> EnemyTrigger;  // carries the EnemyTrigger in front of it
    Ref<SceneObject> PlayerPoint;   // where the player stands to fight it
};

}  // namespace ff
