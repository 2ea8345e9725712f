/*
 * MakeFist and MakeBody each assemble one piece in a given world and return a rig of plain
 * pointers to its parts, which the world owns. The defaults fit together: the fist carries the tag
 * that the body's enemyFistTag names, and rests at a height the capsule covers. A test can
 * therefore make one of each and needs to choose only the distance between them.
 */
#pragma once
// Fighter pieces built in code for combat tests: a fist under a "Hands"
// parent with its rest and pre-punch points, and a struck body. Objects are
// filled while inactive and then switched on, as the scene loader does.

#include <string>

#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "combat/ShpereFist.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/scene/World.hpp"

namespace ff::test {

struct FistRig {
    SceneObject* hands = nullptr;
    SceneObject* object = nullptr;
    ShpereFist* fist = nullptr;
    PhysicsBody* body = nullptr;
    SceneObject* defPos = nullptr;
    SceneObject* prePunchPos = nullptr;
};

// The rest and pre-punch points are local to the hands. With no parent the fist rests at (0, 1,
// 0.7) in the world, and its pre-punch point is 0.55 behind that.
struct FistSetup {
    Vec3 handsPosition{0, 1, 0};
    Vec3 rest{0, 0, 0.7f};
    Vec3 prePunch{0, 0, 0.15f};
    float returnSpeed = 10.0f;
    float dmgMultiplier = 1.0f;
    float maxDistanceForPunch = 1.3f;
    std::string tag = "PlayerFist";
    int layer = 9;
    SceneObject* parent = nullptr;  // of the hands
};

inline FistRig MakeFist(World& world, const FistSetup& s = {}) {
    FistRig rig;
    // The children below are made under this inactive parent, so they stay off until it is
    // switched on at the end.
    rig.hands = &world.CreateObject("Hands", s.parent, false);
    rig.hands->GetNode().SetLocalPosition(s.handsPosition);
    rig.defPos = &world.CreateObject("Rest", rig.hands);
    rig.defPos->GetNode().SetLocalPosition(s.rest);
    rig.prePunchPos = &world.CreateObject("PrePunch", rig.hands);
    rig.prePunchPos->GetNode().SetLocalPosition(s.prePunch);
    rig.object = &world.CreateObject("RightHand", rig.hands);
    rig.object->tag = s.tag;
    rig.object->GetNode().SetLocalPosition(s.rest);
    rig.body = &rig.object->AddComponent<PhysicsBody>();
    rig.body->useGravity = false;
    rig.body->continuous = true;
    rig.body->freezeRotation = true;
    auto& collider = rig.object->AddComponent<SphereCollider>();
    collider.radius = 0.3f;
    collider.layer = s.layer;
    rig.fist = &rig.object->AddComponent<ShpereFist>();
    rig.fist->returnSpeed = s.returnSpeed;
    rig.fist->dmgMultiplier = s.dmgMultiplier;
    rig.fist->maxDistanceForPunch = s.maxDistanceForPunch;
    // Both points are siblings of the fist, not its children, so they stay put while it moves.
    rig.fist->defPos = &rig.defPos->GetNode();
    rig.fist->prePunchPos = &rig.prePunchPos->GetNode();
    // Comes last, so the fist has its points, speeds and collider when it becomes active.
    rig.hands->SetActive(true);
    return rig;
}

struct BodyRig {
    SceneObject* object = nullptr;
    Body* body = nullptr;
    HealthComponent* health = nullptr;
};

// A kinematic capsule of radius 0.45 on layer 10 with health, struck by "PlayerFist".
inline BodyRig MakeBody(World& world, Vec3 position, int32_t startHealth = 100) {
    BodyRig rig;
    rig.object = &world.CreateObject("Enemy", nullptr, false);
    rig.object->GetNode().SetLocalPosition(position);
    auto& physics = rig.object->AddComponent<PhysicsBody>();
    physics.isKinematic = true;
    physics.useGravity = false;
    auto& capsule = rig.object->AddComponent<CapsuleCollider>();
    // A default fist reaches z = 0.7 + 0.3 = 1.0, so a body at z = 2 leaves a gap of 2 - 0.45 -
    // 1.0 = 0.55.
    capsule.radius = 0.45f;
    capsule.height = 1.7f;
    capsule.center = {0, 0.9f, 0};
    capsule.layer = 10;
    rig.health = &rig.object->AddComponent<HealthComponent>();
    rig.health->SetStartHealth(startHealth);
    rig.body = &rig.object->AddComponent<Body>();
    rig.body->enemyFistTag = "PlayerFist";
    rig.object->SetActive(true);
    return rig;
}

}  // namespace ff::test
