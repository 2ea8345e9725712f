/*
 * Drives the physics system through scene objects and checks what comes back as velocities,
 * collisions, trigger entries, ray hits and final poses. The fixture assembles spheres with bodies
 * and boxes without them, each carrying a Probe that records its callbacks and writes to one
 * journal shared by the fixture, so the order of events across objects can be compared. Tests
 * place objects, step the world by fixed amounts and then read the probes or cast rays. The last
 * test needs no probes: it runs the same falling pile in two separate worlds and compares a hash
 * of the poses.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/testing/TestWorld.hpp"
#include "support/Recorder.hpp"

namespace ff {
namespace {

using test::Journal;

// Writes collisions, trigger entries and step work of its object.
class Probe : public Component {
  public:
    // Must be set before logSteps is turned on or AfterStep is called: those two write through it
    // unchecked, while the collision callback tests it first.
    Journal* journal = nullptr;
    std::vector<Collision> collisions;
    std::vector<std::string> entered;
    bool logSteps = false;

    // A coroutine that suspends until the next physics step and logs once it is resumed, which
    // shows where waiting routines fall relative to step work and collision callbacks.
    Sequence AfterStep() {
        co_await NextPhysicsStep();
        journal->push_back(GetObject().name + ": routine");
    }

  protected:
    // Silent unless asked, so tests that run many steps do not fill the journal with a line for
    // each of them.
    void EveryPhysicsStep() override {
        if (logSteps) journal->push_back(GetObject().name + ": step work");
    }
    // The collision is stored even without a journal, so tests can count contacts and look at
    // their points on their own.
    void WhenCollisionBegins(const Collision& c) override {
        collisions.push_back(c);
        if (journal) journal->push_back(GetObject().name + ": hit " + c.other->name);
    }
    void WhenTriggerEntered(SceneObject& other) override { entered.push_back(other.name); }
};

class ScenePhysicsTest : public ::testing::Test {
  protected:
    // The object is created inactive and switched on last, so the radius, layer and body flags are
    // all set by the time it becomes active. Gravity is off, which leaves the velocities a test
    // sets as the only cause of motion.
    SceneObject& Sphere(const std::string& name, Vec3 at, int layer, bool kinematic = false) {
        SceneObject& o = world->CreateObject(name, nullptr, false);
        o.GetNode().SetLocalPosition(at);
        auto& c = o.AddComponent<SphereCollider>();
        c.radius = 0.25f;
        c.layer = layer;
        auto& b = o.AddComponent<PhysicsBody>();
        b.useGravity = false;
        b.continuous = true;
        b.isKinematic = kinematic;
        o.AddComponent<Probe>().journal = &journal;
        o.SetActive(true);
        return o;
    }
    // Gives the object a collider but no PhysicsBody, so it serves as scenery or a zone. With a
    // parent, the position is relative to that parent.
    SceneObject& Box(const std::string& name, Vec3 at, Vec3 size, int layer, bool trigger = false,
                     SceneObject* parent = nullptr) {
        SceneObject& o = world->CreateObject(name, parent, false);
        o.GetNode().SetLocalPosition(at);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.layer = layer;
        c.isTrigger = trigger;
        o.AddComponent<Probe>().journal = &journal;
        o.SetActive(true);
        return o;
    }
    Probe& ProbeOf(SceneObject& o) { return *o.GetComponent<Probe>(); }

    // Declared before the world and therefore destroyed after it: the probes living in the world
    // hold a pointer to this journal.
    Journal journal;
    TestWorld world;
};

TEST_F(ScenePhysicsTest, VelocityChangeAndForceGiveExactVelocitiesAfterOneStep) {
    struct Case {
        float mass;
        Vec3 change;
        Vec3 force;
        Vec3 expected;  // after one 0.02 s step
    };
    const Case cases[] = {
        {1.0f, {1, 0, 0}, {}, {1, 0, 0}},
        {5.0f, {0, 0, 2}, {}, {0, 0, 2}},   // a velocity change ignores the mass
        {1.0f, {}, {50, 0, 0}, {1, 0, 0}},  // F × 0.02 ÷ m
        {4.0f, {}, {0, 0, 100}, {0, 0, 0.5f}},
        {2.0f, {0, 1, 0}, {0, 100, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SceneObject& o = Sphere("ball", {}, 1);
        o.GetComponent<PhysicsBody>()->mass = c.mass;
        // Sphere has already activated the object with its default mass, so the physics system is
        // told to take up the new one before any push. In the fourth case the result is 100 × 0.02
        // ÷ 4 = 0.5; in the last, the change gives 1 and the force adds 100 × 0.02 ÷ 2 = 1.
        world->GetPhysics().Refresh(o);
        auto& body = *o.GetComponent<PhysicsBody>();
        body.AddVelocityChange(c.change);
        body.AddForce(c.force);
        world.Step(0.02f);
        const Vec3 v = body.Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f);
        // The next case puts its ball at the same origin, where a leftover one would overlap it
        // and spoil the exact velocities. The frame between them has zero length, so no time
        // passes.
        world->Destroy(o);
        world.Step(0.0f);
    }
}

TEST_F(ScenePhysicsTest, AThrownSphereBeginsOneCollisionOnEachSideWithAPointOnTheBox) {
    SceneObject& ball = Sphere("ball", {0, 0, -2}, 1);
    SceneObject& wall = Box("wall", {0, 0, 0}, {2, 2, 0.2f}, 2);
    // At this speed a 0.02 s step covers 0.6 units, three times the wall's thickness, so the hit
    // depends on the body's continuous flag rather than on a step happening to end inside the
    // wall.
    ball.GetComponent<PhysicsBody>()->SetVelocity({0, 0, 30});
    world.RunFor(1.0f);
    ASSERT_EQ(ProbeOf(wall).collisions.size(), 1u);
    ASSERT_EQ(ProbeOf(ball).collisions.size(), 1u);
    EXPECT_EQ(ProbeOf(wall).collisions[0].other, &ball);
    EXPECT_EQ(ProbeOf(ball).collisions[0].other, &wall);
    const Vec3 p = ProbeOf(wall).collisions[0].FirstPoint();
    // The wall is 0.2 deep around z = 0 and the ball comes from negative z, so the contact belongs
    // at -0.1.
    EXPECT_NEAR(p.z, -0.1f, 0.02f);  // the box's front face
    EXPECT_LE(std::fabs(p.x), 1.0f);
}

TEST_F(ScenePhysicsTest, AKinematicBodyStaysWhereItIsPlacedAndStillMeetsADynamicSphere) {
    SceneObject& held = Sphere("held", {0, 0, 0}, 1, /*kinematic=*/true);
    auto& body = *held.GetComponent<PhysicsBody>();
    // A force must not move a kinematic body. The positions are compared exactly, so even a tiny
    // drift would fail.
    body.AddForce({0, 0, 1000});
    world.Steps(10, 0.02f);
    EXPECT_EQ(held.GetNode().WorldPosition(), (Vec3{0, 0, 0}));
    held.GetNode().SetWorldPosition({0, 0, 1});
    world.Steps(3, 0.02f);
    EXPECT_EQ(held.GetNode().WorldPosition(), (Vec3{0, 0, 1}));

    SceneObject& ball = Sphere("ball", {0, 0, 3}, 1);
    // The centres are 2 apart and the radii take up 0.5, so the ball closes the remaining 1.5 in
    // about 0.15 s, well within the half second.
    ball.GetComponent<PhysicsBody>()->SetVelocity({0, 0, -10});
    world.RunFor(0.5f);
    EXPECT_EQ(ProbeOf(held).collisions.size(), 1u);
    EXPECT_EQ(held.GetNode().WorldPosition(), (Vec3{0, 0, 1}));
}

TEST_F(ScenePhysicsTest, ATriggerSeesOneEntryPerVisitorAndNoneFromAnIgnoredLayer) {
    SceneObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 13, /*trigger=*/true);
    SceneObject& walker = Sphere("walker", {0, 0, -3}, 8, /*kinematic=*/true);
    SceneObject& ghost = Sphere("ghost", {3, 0, 0}, 9, /*kinematic=*/true);
    // Only this pair of layers is switched off. The ghost makes the same kind of trip into the
    // zone as the walker, so the layer rule alone explains its empty list.
    world->GetPhysics().SetLayersCollide(9, 13, false);
    for (int i = 0; i <= 60; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        // The walker advances 0.05 a step and its surface reaches the zone near i = 35, at z =
        // -1.25. The remaining steps are spent overlapping, yet must add no second entry.
        walker.GetNode().SetWorldPosition({0, 0, -3.0f + 3.0f * t});  // walks in and stays inside
        ghost.GetNode().SetWorldPosition({3.0f - 3.0f * t, 0, 0});
        world.Step(0.02f);
    }
    EXPECT_EQ(ProbeOf(zone).entered, (std::vector<std::string>{"walker"}));
    EXPECT_EQ(ProbeOf(walker).entered, (std::vector<std::string>{"zone"}));
    EXPECT_TRUE(ProbeOf(ghost).entered.empty());
}

TEST_F(ScenePhysicsTest, RaysHitTheNearestColliderOfTheMaskedLayersTriggersIncluded) {
    Box("far", {0, 0, 5}, {1, 1, 1}, 12);
    Box("trigger", {0, 0, 3}, {1, 1, 1}, 13, /*trigger=*/true);
    Box("other layer", {0, 0, 1}, {1, 1, 1}, 4);
    world.Step(0.02f);
    // The box on layer 4 is the nearest but is not in the mask, so the ray passes through it. The
    // trigger's near face lies at 3 - 0.5 = 2.5.
    auto hit = world->GetPhysics().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, (1u << 12) | (1u << 13));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "trigger");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    hit = world->GetPhysics().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, 1u << 12);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "far");
    EXPECT_FALSE(world->GetPhysics().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, 1u << 20));
    // The far box begins at 4.5, beyond the end of a ray 4 long.
    EXPECT_FALSE(world->GetPhysics().Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, 1u << 12));
}

TEST_F(ScenePhysicsTest, MovingAParentCarriesItsChildsBody) {
    SceneObject& parent = world->CreateObject("parent");
    Box("child", {0, 0, 2}, {1, 1, 1}, 12, false, &parent);
    world.Step(0.02f);
    // Only the parent is moved. The child keeps its local offset of 2 along z, so its collider
    // should now be found at (10, 0, 2) and no longer at (0, 0, 2).
    parent.GetNode().SetWorldPosition({10, 0, 0});
    world.Step(0.02f);
    auto hit = world->GetPhysics().Raycast({10, 0, 0}, {0, 0, 1}, 5.0f, 1u << 12);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "child");
    EXPECT_FALSE(world->GetPhysics().Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, 1u << 12));
}

TEST_F(ScenePhysicsTest, AStepRunsStepWorkSimulationCallbacksThenRoutines) {
    // The ball's front is at -0.15 and the wall's face at -0.1. At speed 10 one 0.02 s step covers
    // 0.2, so contact begins within the single step being logged.
    SceneObject& ball = Sphere("ball", {0, 0, -0.4f}, 1);
    Box("wall", {0, 0, 0}, {2, 2, 0.2f}, 2);
    world.Step(0.0f);  // first frames: starts
    ProbeOf(ball).logSteps = true;
    ProbeOf(ball).AfterStep();
    ball.GetComponent<PhysicsBody>()->SetVelocity({0, 0, 10});
    journal.clear();
    world.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"ball: step work", "ball: hit wall", "wall: hit ball", "ball: routine"}));
}

// Mixes the raw bits of every position and rotation with xor and multiply, in the manner of FNV-1a
// but 32 bits at a time. Equal hashes therefore stand for bit-identical poses, not merely close
// ones: even 0.0 and -0.0 differ. The result also depends on the order in which objects are
// visited.
uint64_t PoseHash(TestWorld& world) {
    uint64_t hash = 1469598103934665603ull;
    world->ForEachObject([&](SceneObject& o) {
        const Vec3 p = o.GetNode().WorldPosition();
        const Quat r = o.GetNode().WorldRotation();
        const float values[] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w};
        for (float v : values) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    });
    return hash;
}

TEST(ScenePhysicsDeterminism, TwoRunsGiveTheSamePoses) {
    auto run = [] {
        TestWorld world;
        // Four columns by three rows, each ball 0.3 higher than the one before: ball 7 starts at
        // (1.8, 4.1, 0.6). Landing at different times, they give the solver many contacts whose
        // order could matter.
        for (int i = 0; i < 12; ++i) {
            SceneObject& o = world->CreateObject("ball", nullptr, false);
            o.GetNode().SetLocalPosition(
                {static_cast<float>(i % 4) * 0.6f, 2.0f + i * 0.3f, static_cast<float>(i / 4) * 0.6f});
            o.AddComponent<SphereCollider>().radius = 0.3f;
            o.AddComponent<PhysicsBody>();
            o.SetActive(true);
        }
        world->CreateObject("floor").AddComponent<BoxCollider>().size = {10, 0.2f, 10};
        world.RunFor(3.0f);
        return PoseHash(world);
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace ff
