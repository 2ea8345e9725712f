/*
 * Assembles a complete fighter for tests without loading a scene. MakeFighter creates the objects
 * inactive, wires them to each other and activates the root last; it takes its fists from
 * MakeHurtObject, which also serves tests that need a single loose fist. The animation controller
 * is passed in, either the real asset or a small odd one made from JSON. SetFields goes through
 * the type registry as scene loading does, which is how SetAngle reaches the compass angle.
 * Failures here are reported as non-fatal, so a test goes on after them.
 */
#pragma once
// Prototype fighters built in code: the animated root with its driver,
// health, Fighter and a Compas without nodes (its angle set directly), and
// two animated fists each carrying a switched hurt object (a kinematic
// trigger sphere marked by Fist). A recorder keeps every announced move.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/HealthComponent.hpp"
#include "platform/animation/AnimationControllerJson.hpp"
#include "platform/animation/AnimationDriver.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/testing/TestWorld.hpp"
#include "prototype/Compas.hpp"
#include "prototype/Fighter.hpp"
#include "prototype/Fist.hpp"

namespace ff::test {

class EndRecorder : public Component {
  public:
    // In the order announced, repeats included, so tests can compare the whole list.
    std::vector<std::string> ends;
    void OnEnd(const std::string& state) { ends.push_back(state); }
    Connection connection;
};

// Plain pointers to objects that live in the TestWorld, so a rig must not be used after its world
// is gone.
struct FighterRig {
    SceneObject* root = nullptr;
    Fighter* fighter = nullptr;
    AnimationDriver* driver = nullptr;
    HealthComponent* health = nullptr;
    Compas* compas = nullptr;
    SceneObject* hurtL = nullptr;
    SceneObject* hurtR = nullptr;
    EndRecorder* recorder = nullptr;
};

// Fields as the scene would set them (private ones included).
template <typename T>
bool SetFields(TestWorld& world, T& component, const std::string& json, IdScope* scope = nullptr) {
    // The context resolves references against this world and its assets; the scope, null by
    // default, is for JSON that refers to other objects by id.
    LoadContext ctx(&world.GetWorld(), &world.Assets(), "test");
    ctx.SetScope(scope);
    const bool ok = TypeRegistry::Instance().Of<T>()->ReadFields(&component, Json::parse(json), ctx);
    EXPECT_TRUE(ok) << ctx.Error();
    return ok;
}

// The number is written with six decimals, so 5 arrives as exactly 5, which the tests of the 5
// degree limit rely on; 5.01 stays clearly above it.
inline void SetAngle(TestWorld& world, Compas& compas, float degrees) {
    SetFields(world, compas, "{\"angle\": " + std::to_string(degrees) + "}");
}

inline SceneObject& MakeHurtObject(World& world, SceneObject& parent, const char* name,
                                   const std::string& id) {
    // Returned inactive. A fighter switches its fists on and off itself; for a loose fist the
    // caller has to activate it.
    SceneObject& hurt = world.CreateObject(name, &parent, false);
    hurt.AddComponent<PhysicsBody>().isKinematic = true;
    auto& sphere = hurt.AddComponent<SphereCollider>();
    sphere.radius = 0.14f;
    sphere.isTrigger = true;
    sphere.layer = 21;
    // The identifier tells a hurt zone whose fist this is, so one fighter's fists must all carry
    // that fighter's id.
    hurt.AddComponent<Fist>().SetIdentificator(id);
    return hurt;
}

inline FighterRig MakeFighter(TestWorld& world, std::shared_ptr<const AnimationController> controller,
                              const std::string& id = "player", Vec3 position = {}) {
    FighterRig rig;
    // Inactive until all fields are set, so no component becomes active with a missing controller,
    // health or fist.
    rig.root = &world->CreateObject("Fighter", nullptr, false);
    rig.root->GetNode().SetWorldPosition(position);
    rig.driver = &rig.root->AddComponent<AnimationDriver>();
    rig.driver->controller = std::move(controller);
    rig.health = &rig.root->AddComponent<HealthComponent>();
    rig.health->SetStartHealth(100);
    rig.compas = &rig.root->AddComponent<Compas>();
    rig.fighter = &rig.root->AddComponent<Fighter>();
    SceneObject& fistL = world->CreateObject("FistL", rig.root);
    fistL.GetNode().SetLocalPosition({-0.3f, 1.38f, 0.32f});
    SceneObject& fistR = world->CreateObject("FistR", rig.root);
    fistR.GetNode().SetLocalPosition({0.3f, 1.38f, 0.32f});
    // Both stay switched off when the root is activated below, because each is inactive itself;
    // the fighter turns them on during a move.
    rig.hurtL = &MakeHurtObject(world.GetWorld(), fistL, "HurtL", id);
    rig.hurtR = &MakeHurtObject(world.GetWorld(), fistR, "HurtR", id);
    rig.fighter->fistLeft = rig.hurtL;
    rig.fighter->fistRight = rig.hurtR;
    rig.fighter->compas = rig.compas;
    // On an object of its own outside the fighter, and subscribed before activation, so even the
    // earliest announcement is recorded.
    rig.recorder = &world->CreateObject("Recorder").AddComponent<EndRecorder>();
    rig.recorder->connection = rig.fighter->AnimationEndHandler.Subscribe(rig.recorder, &EndRecorder::OnEnd);
    rig.root->SetActive(true);
    return rig;
}

inline std::shared_ptr<const AnimationController> FighterAnimations(TestWorld& world) {
    auto controller = world.LoadAsset<AnimationController>("animations/PrototypeFighter");
    // A failed load marks the test as failed but still returns null, and MakeFighter passes that
    // on to the driver.
    EXPECT_TRUE(controller);
    return controller;
}

// States the real asset must not have: a zero-length punch, a looping right
// punch, a short hook, and a "HookB" trigger that leads nowhere.
inline std::shared_ptr<const AnimationController> OddAnimations() {
    auto controller = std::make_shared<AnimationController>();
    std::string error;
    // "HookB" is declared as a parameter but no transition uses it, so setting it is valid and
    // changes nothing. "RightPunch" has no way back to "Idle"; a test that enters it must leave it
    // with Play.
    const bool ok = AnimationControllerFromJson(Json::parse(R"({
      "type": "AnimationController",
      "parameters": [{"name": "Punch", "type": "trigger"}, {"name": "RightPunch", "type": "trigger"},
                     {"name": "Hook", "type": "trigger"}, {"name": "HookB", "type": "trigger"}],
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Punch", "length": 0},
                 {"name": "RightPunch", "length": 0.5, "loop": true}, {"name": "Hook", "length": 0.25}],
      "transitions": [{"from": "Idle", "to": "Punch", "conditions": [{"trigger": "Punch"}]},
                      {"from": "Idle", "to": "RightPunch", "conditions": [{"trigger": "RightPunch"}]},
                      {"from": "Idle", "to": "Hook", "conditions": [{"trigger": "Hook"}]},
                      {"from": "Punch", "to": "Idle", "exitTime": 1},
                      {"from": "Hook", "to": "Idle", "exitTime": 1}]
    })"),
                                                *controller, error);
    EXPECT_TRUE(ok) << error;
    return controller;
}

}  // namespace ff::test
