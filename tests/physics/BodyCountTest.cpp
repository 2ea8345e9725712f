#include <gtest/gtest.h>

#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Template.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

SceneObject& Ball(World& world, const std::string& name, Vec3 at) {
    SceneObject& o = world.CreateObject(name, nullptr, false);
    o.GetNode().SetLocalPosition(at);
    o.AddComponent<SphereCollider>().radius = 0.25f;
    o.AddComponent<PhysicsBody>().useGravity = false;
    o.SetActive(true);
    return o;
}

const CodeTemplate kSpark("Spark", [](SceneObject& o) {
    o.AddComponent<SphereCollider>().radius = 0.1f;
    o.AddComponent<PhysicsBody>().useGravity = false;
});

// Every way an object leaves the scene takes its body along, however often
// slots are freed and handed out again.
TEST(BodyCount, FollowsDestructionDeactivationSceneLoadsAndAThousandSpawns) {
    TestWorld world;
    world->Scenes().Register("Two", [](World& w, StagedScene& staged, std::string&) {
        for (const char* name : {"P", "Q"}) {
            auto o = w.CreateDetached(name);
            o->AddComponent<BoxCollider>();
            staged.roots.push_back(std::move(o));
        }
        return true;
    });
    PhysicsSystem& physics = world->GetPhysics();
    SceneObject& a = Ball(world.GetWorld(), "A", {0, 0, 0});
    SceneObject& b = Ball(world.GetWorld(), "B", {3, 0, 0});
    SceneObject& c = Ball(world.GetWorld(), "C", {-3, 0, 0});
    EXPECT_EQ(physics.BodyCount(), 3u);

    a.SetActive(false);
    EXPECT_EQ(physics.BodyCount(), 2u);
    a.SetActive(true);
    c.GetComponent<PhysicsBody>()->SetEnabled(false);  // c stays, as a static collider
    EXPECT_EQ(physics.BodyCount(), 3u);
    world->Destroy(b);
    world.Step();
    EXPECT_EQ(physics.BodyCount(), 2u);

    for (int i = 0; i < 1000; ++i) {
        SceneObject* spark = world->Spawn(kSpark, {0, 5.0f + static_cast<float>(i % 10), 0});
        ASSERT_TRUE(spark);
        if (i % 3 == 0) spark->SetActive(false);
        world->Destroy(*spark);
        if (i % 7 == 0) world.Step();
    }
    world.Step();
    EXPECT_EQ(physics.BodyCount(), 2u);
    EXPECT_FALSE(physics.BodyOf(a).IsNull());
    EXPECT_FALSE(physics.BodyOf(c).IsNull());

    ASSERT_TRUE(world.LoadScene("Two"));
    EXPECT_EQ(physics.BodyCount(), 2u);
    world.Steps(2);
    EXPECT_EQ(physics.BodyCount(), 2u);
}

// A system that is not told of an object's end drops its body at the next
// step, and the slot the object held, handed to a new object, finds nothing
// of the old one.
TEST(BodyCount, AnObjectFreedWithoutTellingTheSystemLeavesNoStaleEntry) {
    TestWorld world;
    PhysicsSystem own(world.GetWorld());  // the world tells only its own system
    SceneObject& gone = Ball(world.GetWorld(), "Gone", {0, 0, 0});
    SceneObject& kept = Ball(world.GetWorld(), "Kept", {3, 0, 0});
    own.Refresh(gone);
    own.Refresh(kept);
    ASSERT_EQ(own.BodyCount(), 2u);
    world->Destroy(gone);
    world.Step();
    own.Step(0.02f);
    EXPECT_EQ(own.BodyCount(), 1u);

    for (int i = 0; i < 1000; ++i) {
        SceneObject* spark = world->Spawn(kSpark, {0, 5, 0});
        ASSERT_TRUE(spark);
        own.Refresh(*spark);
        ASSERT_EQ(own.BodyCount(), 2u) << "spawn " << i;
        world->Destroy(*spark);
        world.Step();
        own.Step(0.02f);
        ASSERT_EQ(own.BodyCount(), 1u) << "spawn " << i;
    }
    EXPECT_FALSE(own.BodyOf(kept).IsNull());
}

}  // namespace
}  // namespace ff
