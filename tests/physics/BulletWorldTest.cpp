// The physics world on real Bullet, headless.

#include "platform/physics/bullet/BulletWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace ff {
namespace {

// Fifty steps make one second, so a speed v moves a body v * 0.02 metres per step.
constexpr float kStep = 0.02f;

// Gravity is off unless asked for, so bodies in these tests move only by what the test gives them.
// Fields not set here keep the defaults of BodySettings.
BodySettings Settings(BodyType type, float mass = 1.0f, bool gravity = false, int layer = 0) {
    BodySettings s;
    s.type = type;
    s.mass = mass;
    s.useGravity = gravity;
    s.layer = layer;
    return s;
}

BodyPose At(float x, float y, float z) {
    return {{x, y, z}, Quat::Identity()};
}

// Static box whose top face is y = 0.
PhysicsBodyId AddFloor(BulletWorld& world, int layer = 0) {
    // Box takes half sizes: 0.5 up from a centre at y = -0.5 puts the top face at 0, so a sphere
    // of radius 0.25 rests with its centre at y = 0.25.
    const ColliderShape box = ColliderShape::Box({10.0f, 0.5f, 10.0f});
    return world.CreateBody(Settings(BodyType::Static, 0.0f, false, layer), {&box, 1}, At(0, -0.5f, 0));
}

PhysicsBodyId AddSphere(BulletWorld& world, const BodySettings& settings, const BodyPose& pose,
                        float r = 0.25f) {
    const ColliderShape sphere = ColliderShape::Sphere(r);
    return world.CreateBody(settings, {&sphere, 1}, pose);
}

// Two bodies whose contacts are looked up together; which is named first does not matter to
// BeginsOf.
struct Pair {
    PhysicsBodyId one;
    PhysicsBodyId two;
};

// Begins of the last step between the two bodies (in either order).
std::vector<ContactBegin> BeginsOf(const BulletWorld& world, Pair pair) {
    std::vector<ContactBegin> found;
    // ContactBegins covers one step only, so this must be called after each Step; begins of a step
    // that was not looked at are lost.
    for (const ContactBegin& b : world.ContactBegins()) {
        if ((b.a == pair.one && b.b == pair.two) || (b.a == pair.two && b.b == pair.one)) {
            found.push_back(b);
        }
    }
    return found;
}

// Steps `steps` times and counts the begins of the pair.
int StepAndCountBegins(BulletWorld& world, Pair pair, int steps, bool trigger = false) {
    int count = 0;
    for (int i = 0; i < steps; ++i) {
        world.Step(kStep);
        for (const ContactBegin& b : BeginsOf(world, pair)) {
            // Only begins of the requested sort count: by default solid contacts, with trigger
            // entries left out.
            count += b.trigger == trigger ? 1 : 0;
        }
    }
    return count;
}

struct PushCase {
    float mass;
    float dt;
};

class VelocityChangeAndForce : public ::testing::TestWithParam<PushCase> {};

// Checks when each push takes effect: a velocity change can be read back before any step, while a
// force waits for the step and is then used up. The comparisons have no tolerance, so the default
// settings must not damp the velocity either.
TEST_P(VelocityChangeAndForce, GiveExactlyTheDocumentedVelocityAfterOneStep) {
    const PushCase c = GetParam();
    BulletWorld world;
    world.SetGravity(Vec3::Zero());
    const PhysicsBodyId body = AddSphere(world, Settings(BodyType::Dynamic, c.mass), At(0, 5, 0));
    const Vec3 start{1.5f, -0.25f, 3.0f};
    const Vec3 change{0.1f, 2.0f, -7.0f};
    const Vec3 force{30.0f, -4.5f, 12.25f};

    world.SetVelocity(body, start);
    world.AddVelocityChange(body, change);
    EXPECT_EQ(world.Velocity(body), start + change) << "a velocity change applies at once, mass ignored";
    world.AddForce(body, force);
    world.Step(c.dt);
    // With mass 1 and dt 0.02 the force adds (0.6, -0.09, 0.245), giving about (2.2, 1.66,
    // -3.755). Mass divides the force term only.
    const Vec3 expected = start + change + force * c.dt / c.mass;
    EXPECT_EQ(world.Velocity(body), expected);

    // No force is added before this second step, so a force left over from the first would change
    // the velocity again.
    world.Step(c.dt);
    EXPECT_EQ(world.Velocity(body), expected) << "a force acts for one step only";
}

INSTANTIATE_TEST_SUITE_P(MassesAndSteps, VelocityChangeAndForce,
                         ::testing::Values(PushCase{1.0f, 0.02f}, PushCase{0.3f, 0.02f},
                                           PushCase{7.5f, 0.02f}, PushCase{2.0f, 1.0f / 60.0f},
                                           PushCase{0.05f, 0.005f}));

// A kinematic body goes only where SetPose puts it, yet it still blocks dynamic bodies and reports
// contact with them. Its gravity flag is set here to show that gravity does not move it either.
TEST(BulletWorld, KinematicBodyStaysWherePlacedIgnoresPushesAndStillMeetsDynamicBodies) {
    BulletWorld world;
    const PhysicsBodyId kinematic =
        AddSphere(world, Settings(BodyType::Kinematic, 1.0f, true), At(0, 3, 0), 0.5f);
    const PhysicsBodyId ball = AddSphere(world, Settings(BodyType::Dynamic, 1.0f, false), At(-3, 3, 0));
    // The radii 0.5 and 0.25 meet when the ball's centre reaches x = -0.75. That is 2.25 m at 0.1
    // m per step, about 23 of the 60 steps.
    world.SetVelocity(ball, {5.0f, 0.0f, 0.0f});

    int begins = 0;
    for (int i = 0; i < 60; ++i) {
        // All three ways of pushing are repeated before each step, so even a small effect would
        // add up and break the exact position check below.
        world.AddForce(kinematic, {100.0f, 100.0f, 0.0f});
        world.AddVelocityChange(kinematic, {0.0f, 5.0f, 0.0f});
        world.SetVelocity(kinematic, {0.0f, 5.0f, 0.0f});
        world.Step(kStep);
        begins += static_cast<int>(BeginsOf(world, {kinematic, ball}).size());
        ASSERT_EQ(world.GetPose(kinematic).position, Vec3(0, 3, 0)) << "step " << i;
    }
    EXPECT_EQ(begins, 1);
    // Contact is at x = -0.75; the bound of -0.7 allows for slight penetration.
    EXPECT_LT(world.GetPose(ball).position.x, -0.7f) << "stopped by the kinematic body";

    world.SetPose(kinematic, At(1, 2, 3));
    world.Step(kStep);
    EXPECT_EQ(world.GetPose(kinematic).position, Vec3(1, 2, 3));
    const Vec3 moveVelocity = world.Velocity(kinematic);  // of the placement move (1, -1, 3) in one step
    // A kinematic body's velocity is derived from its last move: 1 m in 0.02 s is 50 m/s, and
    // likewise -50 and 150 on the other axes.
    EXPECT_NEAR(moveVelocity.x, 50.0f, 1e-2f);
    EXPECT_NEAR(moveVelocity.y, -50.0f, 1e-2f);
    EXPECT_NEAR(moveVelocity.z, 150.0f, 1e-2f);
}

TEST(BulletWorld, ThrownSphereBeginsOnceWithTheBoxAndTouchesItsSurface) {
    BulletWorld world;  // gravity on: the sphere lands and stays on the box
    const ColliderShape boxShape = ColliderShape::Box({1.0f, 0.5f, 1.0f});
    const PhysicsBodyId box = world.CreateBody(Settings(BodyType::Static), {&boxShape, 1}, At(0, 0, 0));
    BodySettings thrown = Settings(BodyType::Dynamic, 1.0f, true);
    thrown.angularFactor = Vec3::Zero();  // slides to a stop instead of rolling off
    const PhysicsBodyId ball = AddSphere(world, thrown, At(-2, 2, 0));
    world.SetVelocity(ball, {3.0f, 0.0f, 0.0f});

    int begins = 0;
    // The loop ends after the step with the first begin, so the contact points and the ball's pose
    // compared below belong to the same step.
    for (int i = 0; i < 150 && begins == 0; ++i) {
        world.Step(kStep);
        for (const ContactBegin& b : BeginsOf(world, {box, ball})) {
            ++begins;
            EXPECT_FALSE(b.trigger);
            ASSERT_GE(b.pointCount, 1);
            const ContactPoint& p = b.points[0];
            // Either body may be reported as a. onA lies on body a and onB on body b, so the
            // points are picked by which side the box is on.
            const Vec3 onBox = b.a == box ? p.onA : p.onB;
            const Vec3 onBall = b.a == box ? p.onB : p.onA;
            EXPECT_NEAR(onBox.y, 0.5f, 1e-3f) << "on the top face";
            EXPECT_LE(std::abs(onBox.x), 1.0f + 1e-3f);
            // The points are from the start of the step; the ball has moved a little since.
            EXPECT_NEAR(Distance(onBall, world.GetPose(ball).position), 0.25f, 0.02f) << "on the ball";
            // The reported normal points from b towards a. It is turned round when the box is a,
            // so that up leads from the box to the ball in both cases.
            const Vec3 up = b.a == box ? -p.normal : p.normal;
            EXPECT_NEAR(up.y, 1.0f, 1e-3f) << "normal out of the box towards the ball";
        }
    }
    ASSERT_EQ(begins, 1);
    // The contact persists through these 200 steps, and a persisting contact is not reported
    // again.
    EXPECT_EQ(StepAndCountBegins(world, {box, ball}, 200), 0) << "resting on the box begins nothing more";
    // Top face at 0.5 plus the radius of 0.25.
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.75f, 0.02f);
}

TEST(BulletWorld, FastSmallSphereDoesNotPassThroughAThinBoxWithContinuousCollision) {
    // The discrete run is the control: it shows that the setup really needs continuous collision,
    // so the other run cannot pass by chance.
    for (const bool continuous : {true, false}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        BulletWorld world;
        world.SetGravity(Vec3::Zero());
        const ColliderShape wallShape = ColliderShape::Box({2.0f, 2.0f, 0.05f});
        const PhysicsBodyId wall = world.CreateBody(Settings(BodyType::Static), {&wallShape, 1}, At(0, 0, 0));
        BodySettings fist = Settings(BodyType::Dynamic, 0.5f);
        fist.continuous = continuous;
        fist.angularFactor = Vec3::Zero();
        const PhysicsBodyId ball = AddSphere(world, fist, At(0.3f, -0.2f, -3.1f), 0.1f);
        world.SetVelocity(ball, {0.0f, 0.0f, 60.0f});

        const int begins = StepAndCountBegins(world, {wall, ball}, 20);
        if (continuous) {
            EXPECT_LT(world.GetPose(ball).position.z, 0.0f);
            EXPECT_EQ(begins, 1);
        } else {
            EXPECT_GT(world.GetPose(ball).position.z, 1.0f) << "without it the test setup tunnels";
        }
    }
}

// A sprung fist punched at a swaying torso, as in a fight: swept collision
// reports an early contact and may stop the fist a step before it touches.
TEST(BulletWorld, OnePunchBeginsOnceOnATorsoEvenWhenSweptCollisionReportsEarly) {
    // Speed is the punch along z; offsetX moves the fist sideways, so that it meets the rounded
    // torso off centre.
    struct Case {
        float speed;
        float offsetX;
    };
    for (const Case c : {Case{20, 0.0f}, Case{40, 0.0f}, Case{40, 0.2f}, Case{60, -0.1f}, Case{30, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, x " << c.offsetX);
        BulletWorld world;
        world.SetGravity(Vec3::Zero());
        // The second number is the whole height including the caps. Centred at y = 0.8 the torso
        // reaches from 0 to 1.6, and its straight part from 0.35 to 1.25, so a fist at 1.2 meets
        // the straight side.
        const ColliderShape capsule = ColliderShape::Capsule(0.35f, 1.6f);
        const PhysicsBodyId torso =
            world.CreateBody(Settings(BodyType::Kinematic), {&capsule, 1}, At(0, 0.8f, 1));
        BodySettings fistSettings = Settings(BodyType::Dynamic, 0.5f);
        fistSettings.continuous = true;
        fistSettings.angularFactor = Vec3::Zero();
        // The point the spring pulls towards. The fist starts 0.4 m behind it, and on the way to
        // the torso it passes it and is pulled back from then on.
        const Vec3 rest{c.offsetX, 1.2f, -0.55f};
        const PhysicsBodyId fist = AddSphere(world, fistSettings, At(c.offsetX, 1.2f, -0.95f), 0.15f);
        world.AddVelocityChange(fist, {0.0f, 0.0f, c.speed});

        int begins = 0;
        for (int i = 0; i < 50; ++i) {
            // The torso sways to about x = 0.48 by the last step, so the contact is with a moving
            // surface.
            world.SetPose(torso, At(0.5f * std::sin(0.026f * static_cast<float>(i)), 0.8f, 1));
            const Vec3 pos = world.GetPose(fist).position;
            // The spring adds 50 * 0.02 = 1 m/s per metre of distance each step, and the next line
            // then takes off a tenth of the velocity. The order matters: the spring's share is
            // damped too.
            world.AddVelocityChange(fist, (rest - pos) * 50.0f * kStep);
            world.SetVelocity(fist, world.Velocity(fist) * 0.9f);
            world.Step(kStep);
            for (const ContactBegin& b : BeginsOf(world, {torso, fist})) {
                ++begins;
                // Early or not, the point is on the torso's surface, facing the fist.
                const Vec3 onTorso = b.a == torso ? b.points[0].onA : b.points[0].onB;
                const Vec3 axis = world.GetPose(torso).position;
                // Measured across the upright axis, so height plays no part; a point on the side
                // is one capsule radius, 0.35, away.
                EXPECT_NEAR(std::hypot(onTorso.x - axis.x, onTorso.z - axis.z), 0.35f, 0.03f);
                EXPECT_LT(onTorso.z, axis.z);
            }
        }
        // An early report and the real touch that may follow it must count as one contact, even if
        // the fist halts in between.
        EXPECT_EQ(begins, 1);
    }
}

TEST(BulletWorld, TriggerSeesOneEntryPerBodyHoweverLongItStaysAndNoneFromExcludedLayers) {
    BulletWorld world;
    world.SetGravity(Vec3::Zero());
    world.SetLayersCollide(2, 5, false);
    const ColliderShape volume = ColliderShape::Box({2.0f, 2.0f, 2.0f}).AsTrigger();
    const PhysicsBodyId trigger =
        world.CreateBody(Settings(BodyType::Static, 0, false, 2), {&volume, 1}, At(0, 0, 0));
    // Slow enough to stay inside for about 70 steps.
    const PhysicsBodyId visitor = AddSphere(world, Settings(BodyType::Dynamic, 1, false, 0), At(-3, 0, 0));
    const PhysicsBodyId ghost = AddSphere(world, Settings(BodyType::Dynamic, 1, false, 5), At(-3, 0, 1));
    const PhysicsBodyId walker = AddSphere(world, Settings(BodyType::Kinematic, 1, false, 0), At(0, 0, -1));
    // At 0.06 m per step the visitor touches the volume from x = -2.25 to 2.25, 75 steps. The 150
    // steps take it right out again, so leaving is covered as well.
    world.SetVelocity(visitor, {3.0f, 0.0f, 0.0f});
    world.SetVelocity(ghost, {3.0f, 0.0f, 0.0f});

    int visitorEntries = 0;
    int walkerEntries = 0;
    int ghostEntries = 0;
    bool passedThrough = true;
    for (int i = 0; i < 150; ++i) {
        world.SetPose(walker, At(0.01f * static_cast<float>(i), 0, -1));  // stays inside all along
        world.Step(kStep);
        // Looks at the begins of the whole world, so a solid contact between any two bodies here
        // would fail too.
        for (const ContactBegin& b : world.ContactBegins()) {
            EXPECT_TRUE(b.trigger);
        }
        visitorEntries += static_cast<int>(BeginsOf(world, {trigger, visitor}).size());
        walkerEntries += static_cast<int>(BeginsOf(world, {trigger, walker}).size());
        ghostEntries += static_cast<int>(BeginsOf(world, {trigger, ghost}).size());
        // Checked after each step and kept in one flag, so a push that was later undone would
        // still be noticed.
        passedThrough = passedThrough && world.Velocity(visitor) == Vec3(3.0f, 0.0f, 0.0f);
    }
    EXPECT_EQ(visitorEntries, 1);
    EXPECT_EQ(walkerEntries, 1);
    EXPECT_EQ(ghostEntries, 0);
    EXPECT_TRUE(passedThrough) << "a trigger never pushes";
}

// One body with two colliders reports each part by itself: first the large trigger sphere reaches
// the post, then the small solid one.
TEST(BulletWorld, BodyWithSolidAndTriggerCollidersReportsBothPartsAndTheTriggerFollowsIt) {
    BulletWorld world;
    world.SetGravity(Vec3::Zero());
    const ColliderShape parts[] = {ColliderShape::Sphere(0.25f), ColliderShape::Sphere(1.0f).AsTrigger()};
    const PhysicsBodyId mover = world.CreateBody(Settings(BodyType::Dynamic), parts, At(-4, 0, 0));
    const ColliderShape postShape = ColliderShape::Box({0.25f, 1.0f, 0.25f});
    const PhysicsBodyId post = world.CreateBody(Settings(BodyType::Static), {&postShape, 1}, At(0, 0, 0));
    // The post's face is at x = -0.25, so the trigger of radius 1 arrives with the body at -1.25
    // and the solid part with it at -0.5. At 0.04 m per step, 0.75 m takes 18.75 steps.
    world.SetVelocity(mover, {2.0f, 0.0f, 0.0f});

    int triggerStep = -1;
    int contactStep = -1;
    for (int i = 0; i < 150; ++i) {
        world.Step(kStep);
        for (const ContactBegin& b : BeginsOf(world, {mover, post})) {
            // The reference picks the record for this part; -1 means not seen yet, so a second
            // begin of the same part fails the check.
            int& step = b.trigger ? triggerStep : contactStep;
            EXPECT_EQ(step, -1) << "one begin per part";
            step = i;
        }
    }
    ASSERT_GE(triggerStep, 0);
    ASSERT_GE(contactStep, 0);
    // The trigger reaches 0.75 m farther: about 19 steps at 2 m/s.
    EXPECT_NEAR(contactStep - triggerStep, 19, 2);
    EXPECT_LT(world.GetPose(mover).position.x, -0.45f) << "the solid part stopped at the post";
}

// Three boxes stand in a row along x with near faces at 1.5, 3.5 and 5.5. The mask has one bit per
// layer, and boxes on layers outside it do not hide those behind them.
TEST(BulletWorld, RayHitsTheNearestColliderOfTheMaskedLayersTriggersIncluded) {
    BulletWorld world;
    const auto box = [&world](float x, int layer, bool trigger) {
        ColliderShape shape = ColliderShape::Box({0.5f, 0.5f, 0.5f});
        shape.isTrigger = trigger;
        return world.CreateBody(Settings(BodyType::Static, 0, false, layer), {&shape, 1}, At(x, 0, 0));
    };
    const PhysicsBodyId otherLayer = box(2, 7, false);
    const PhysicsBodyId trigger = box(4, 3, true);
    const PhysicsBodyId wall = box(6, 1, false);
    world.SetLayersCollide(1, 1, false);  // rays do not care whom a layer meets

    struct Case {
        std::uint32_t mask;
        PhysicsBodyId hit;
        float distance;
    };
    // The first case leaves out layer 7, so the ray goes through the box at 2 and stops at the
    // trigger. The last asks for a layer without bodies; the null id stands for no hit.
    for (const Case& c :
         {Case{(1u << 1) | (1u << 3), trigger, 3.5f}, Case{1u << 1, wall, 5.5f},
          Case{(1u << 7) | (1u << 1), otherLayer, 1.5f}, Case{1u << 9, PhysicsBodyId{}, 0.0f}}) {
        SCOPED_TRACE(c.mask);
        // The direction has length 2 on purpose: distances still come out in metres, so the ray
        // must normalise it.
        const auto hit = world.RayCast({0, 0, 0}, {2, 0, 0}, 10.0f, c.mask);
        if (c.hit.IsNull()) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->body, c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(hit->trigger, c.hit == trigger);
    }
    // The trigger's face is at 3.5, just beyond a reach of 3.4.
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {1, 0, 0}, 3.4f, 1u << 3).has_value()) << "too short";

    // Placement is seen at once, before any step, also on a ray far from the old place.
    world.SetPose(wall, At(0, 0, 3));
    const auto moved = world.RayCast({0, 0, 0}, {0, 0, 1}, 10.0f, 1u << 1);
    ASSERT_TRUE(moved.has_value());
    // The wall's centre is at z = 3 and its half size is 0.5, so its near face is at 2.5.
    EXPECT_NEAR(moved->distance, 2.5f, 1e-4f);

    // Disabling also works without a step: the same ray finds nothing straight away.
    world.SetEnabled(wall, false);
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, 10.0f, 1u << 1).has_value());
}

TEST(BulletWorld, ShapesSitWhereTheirSizesAndCentresSay) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Vec3 from;
        Vec3 direction;
        float distance;
    };
    // Each distance is the gap from the start to the surface. For the capsule top, half the height
    // of 3 puts it at y = 1.5, 3.5 below the start at 5. The side ray runs at y = 1, where the
    // straight part ends, and still meets the full radius: 5 - 0.5 = 4.5.
    const Case cases[] = {
        {"sphere", ColliderShape::Sphere(0.5f, {0, 0, 1}), {0, 5, 1}, {0, -1, 0}, 4.5f},
        {"box", ColliderShape::Box({0.5f, 1.0f, 0.25f}, {2, 0, 0}), {2, 0, -5}, {0, 0, 1}, 4.75f},
        {"capsule top", ColliderShape::Capsule(0.5f, 3.0f), {0, 5, 0}, {0, -1, 0}, 3.5f},
        {"capsule side", ColliderShape::Capsule(0.5f, 3.0f), {-5, 1.0f, 0}, {1, 0, 0}, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletWorld world;
        // A second collider forces a compound, so centres count there too.
        const ColliderShape shapes[] = {c.shape, ColliderShape::Sphere(0.1f, {0, -20, 0})};
        // The extra sphere is 20 m down, out of reach of these rays, so it cannot be what they
        // hit.
        world.CreateBody(Settings(BodyType::Static), shapes, At(0, 0, 0));
        const auto hit = world.RayCast(c.from, c.direction, 20.0f, ~0u);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // A body casting from its own centre does not see its own collider.
        EXPECT_FALSE(world.RayCast(c.shape.center, -c.direction, 5.0f, ~0u).has_value());
    }
}

// Each round lifts the ball as a kinematic body and lets it fall as a dynamic one. Contacts must
// begin afresh every time, and no motion may carry over from the kinematic phase.
TEST(BulletWorld, SwitchingKinematicAndDynamicKeepsTheBodyOnTheFloor) {
    BulletWorld world;
    const PhysicsBodyId floor = AddFloor(world);
    const PhysicsBodyId ball = AddSphere(world, Settings(BodyType::Dynamic, 1.0f, true), At(0, 1, 0));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        world.SetKinematic(ball, true);
        EXPECT_EQ(world.Settings(ball).type, BodyType::Kinematic);
        world.SetPose(ball, At(static_cast<float>(round), 1.5f, 0));
        for (int i = 0; i < 10; ++i) {
            world.Step(kStep);
        }
        // Exact, because gravity must not act while the body is kinematic, although its settings
        // ask for it.
        EXPECT_EQ(world.GetPose(ball).position.y, 1.5f);
        world.SetKinematic(ball, false);
        // The move by SetPose gives a kinematic body a velocity; after the switch the ball has to
        // start from rest or it would be thrown.
        EXPECT_EQ(world.Velocity(ball), Vec3::Zero());
        // The ball was lifted off the floor, so landing again is a new contact, and resting
        // afterwards adds none.
        EXPECT_EQ(StepAndCountBegins(world, {floor, ball}, 120), 1);
        EXPECT_NEAR(world.GetPose(ball).position.y, 0.25f, 0.02f) << "landed on the floor";
    }
}

// Follows one contact through disabling, destroying and reusing a slot. A pair left behind would
// either hide the next begin or report one for a body that is gone.
TEST(BulletWorld, RemovedOrDestroyedBodiesLeaveNoStalePairs) {
    BulletWorld world;
    const PhysicsBodyId floor = AddFloor(world);
    const BodySettings falling = Settings(BodyType::Dynamic, 1.0f, true);
    const PhysicsBodyId ball = AddSphere(world, falling, At(0, 0.5f, 0));
    ASSERT_EQ(StepAndCountBegins(world, {floor, ball}, 40), 1);

    // Out of the world and back: a new start of contact.
    world.SetEnabled(ball, false);
    // Stepping while the ball is out lets the old contact end, so its return below counts as a new
    // one.
    EXPECT_EQ(StepAndCountBegins(world, {floor, ball}, 5), 0);
    world.SetEnabled(ball, true);
    EXPECT_EQ(StepAndCountBegins(world, {floor, ball}, 5), 1);

    // Destroyed mid-contact: the new body in its slot begins on its own.
    world.DestroyBody(ball);
    EXPECT_FALSE(world.Contains(ball));
    world.Step(kStep);
    // The step after the destruction must not report the lost contact in any form, for any body.
    EXPECT_TRUE(world.ContactBegins().empty());
    const PhysicsBodyId next = AddSphere(world, falling, At(0, 0.25f, 0));
    // The slot is used again, so the index is the same, but the ids still differ. That is how an
    // old id is told from the new body.
    EXPECT_EQ(next.index, ball.index);
    EXPECT_NE(next, ball);
    EXPECT_EQ(StepAndCountBegins(world, {floor, next}, 5), 1);
    EXPECT_EQ(StepAndCountBegins(world, {floor, ball}, 5), 0);

    // Operations on the old id change nothing.
    world.SetPose(ball, At(5, 5, 5));
    world.DestroyBody(ball);
    EXPECT_TRUE(world.Contains(next));
    // Had the old id reached the new body, it would now be at y = 5 or destroyed.
    EXPECT_NEAR(world.GetPose(next).position.y, 0.25f, 0.02f);

    // The floor going away while touched ends the pair too.
    world.DestroyBody(floor);
    const PhysicsBodyId newFloor = AddFloor(world);
    // The ball is still in place, so the new floor touches it at once and counts as a new contact.
    EXPECT_EQ(StepAndCountBegins(world, {newFloor, next}, 5), 1);
}

// Layers 4 and 6 are named in both orders in the calls below, which shows that the setting holds
// for the pair whichever way round it is given.
TEST(BulletWorld, MatrixChangesTakeEffectAtOnce) {
    BulletWorld world;
    const PhysicsBodyId floor = AddFloor(world, 4);
    const PhysicsBodyId ball = AddSphere(world, Settings(BodyType::Dynamic, 1.0f, true, 6), At(0, 0.26f, 0));
    ASSERT_EQ(StepAndCountBegins(world, {floor, ball}, 30), 1);
    // Changed while the ball rests on the floor: the existing contact has to go as well, otherwise
    // it would keep holding the ball up.
    world.SetLayersCollide(6, 4, false);
    EXPECT_FALSE(world.LayersCollide(4, 6));
    EXPECT_EQ(StepAndCountBegins(world, {floor, ball}, 10), 0);
    EXPECT_LT(world.GetPose(ball).position.y, 0.2f) << "falls through once the layers stop meeting";
    world.SetLayersCollide(4, 6, true);
    // The ball has sunk into the floor by now. It is put back 1 cm above its resting height and
    // stopped, so that the contact starts cleanly and without the speed of the fall.
    world.SetPose(ball, At(0, 0.26f, 0));
    world.SetVelocity(ball, Vec3::Zero());
    EXPECT_EQ(StepAndCountBegins(world, {floor, ball}, 30), 1);
}

// Plays a fixed scene of 300 steps and folds each pose into one number. It uses no clock and no
// random values, so two runs can differ only through the simulation itself.
std::uint64_t RunFightAndHash() {
    BulletWorld world;
    AddFloor(world);
    const ColliderShape torso = ColliderShape::Capsule(0.4f, 1.8f);
    const PhysicsBodyId body = world.CreateBody(Settings(BodyType::Kinematic), {&torso, 1}, At(0, 0.9f, 1));
    std::vector<PhysicsBodyId> bodies{body};
    BodySettings fist = Settings(BodyType::Dynamic, 0.5f);
    fist.continuous = true;
    fist.angularFactor = Vec3::Zero();
    // The fists stand at x = -0.5, -0.2, 0.1 and 0.4. The spacing of 0.3 is twice their radius, so
    // neighbours start side by side, just touching.
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(AddSphere(world, fist, At(-0.5f + 0.3f * static_cast<float>(i), 1.2f, -1), 0.15f));
    }
    bodies.push_back(AddSphere(world, Settings(BodyType::Dynamic, 2.0f, true), At(0.2f, 3, 0.5f), 0.3f));
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](float v) {
        // The bits are hashed rather than the value, so the smallest rounding difference shows,
        // even 0.0 against -0.0. Multiplying after each value makes the order count too.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (int step = 0; step < 300; ++step) {
        // True at steps 10, 60, 110 and so on to 260, which push bodies 1, 2, 3, 4, 1, 2. The 1 +
        // skips the torso at index 0, and the falling ball at index 5 is never pushed. Each push
        // adds 900 * 0.02 / 0.5 = 36 m/s.
        if (step % 50 == 10) {
            world.AddForce(bodies[1 + (step / 50) % 4], {0.0f, 0.0f, 900.0f});
        }
        world.SetPose(body, At(0.3f * std::sin(0.05f * static_cast<float>(step)), 0.9f, 1));
        world.Step(kStep);
        for (const PhysicsBodyId id : bodies) {
            const BodyPose p = world.GetPose(id);
            for (const float v : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                                  p.rotation.z, p.rotation.w}) {
                mix(v);
            }
        }
        // The number of begins is mixed in as well, so runs with equal poses but different contact
        // reports do not pass as equal.
        mix(static_cast<float>(world.ContactBegins().size()));
    }
    return hash;
}

// A vector with an infinity or NaN in any component is ignored by every
// call that takes one; the largest finite values still count.
TEST(BulletWorld, NonFiniteVectorsAreIgnoredAndLargeFiniteOnesTaken) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Between them the four vectors put a bad value in each component, so a check of x alone would
    // not be enough.
    for (const Vec3 bad : {Vec3{inf, 0, 0}, Vec3{0, -inf, 0}, Vec3{0, 0, nan}, Vec3{nan, inf, -inf}}) {
        BulletWorld world;
        const PhysicsBodyId ball = AddSphere(world, Settings(BodyType::Dynamic), At(1, 2, 3));
        // A good velocity goes in first, so the checks can tell an ignored call from one that
        // reset the velocity to zero.
        world.SetVelocity(ball, {1, 0, 0});
        world.SetVelocity(ball, bad);
        world.AddVelocityChange(ball, bad);
        world.AddForce(ball, bad);
        world.SetAngularVelocity(ball, bad);
        world.SetPose(ball, {bad, Quat::Identity()});
        // Here only the rotation is bad. The position must stay at (1, 2, 3) as well, so a pose is
        // refused as a whole, not taken in part.
        world.SetPose(ball, {{0, 0, 0}, Quat{bad.x, bad.y, bad.z, 1.0f}});
        world.SetGravity(bad);
        EXPECT_EQ(world.Position(ball), (Vec3{1, 2, 3}));
        EXPECT_EQ(world.Velocity(ball), (Vec3{1, 0, 0}));
        EXPECT_EQ(world.AngularVelocity(ball), Vec3::Zero());
        world.Step(kStep);
        // A force is not visible until a step, so the ball is stepped once. It must move by its
        // old velocity alone, 1 m/s * 0.02 s.
        EXPECT_NEAR(world.Position(ball).x, 1.0f + kStep, 1e-5f);
        EXPECT_EQ(world.Position(ball).y, 2.0f);
    }
    BulletWorld world;
    const PhysicsBodyId ball = AddSphere(world, Settings(BodyType::Dynamic), At(0, 0, 0));
    // Squaring this value overflows to infinity, so a check built on the vector's length would
    // wrongly refuse it; each component has to be tested by itself.
    const float big = std::numeric_limits<float>::max();
    world.SetPose(ball, At(big, -big, big));
    EXPECT_EQ(world.Position(ball), (Vec3{big, -big, big}));
}

// Each call builds its own world, so anything carried over from the first run that affects the
// second would show up as a different hash.
TEST(BulletWorld, IdenticalRunsGiveBitIdenticalPoses) {
    const std::uint64_t first = RunFightAndHash();
    EXPECT_EQ(RunFightAndHash(), first);
}

}  // namespace
}  // namespace ff
