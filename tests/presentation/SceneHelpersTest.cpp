/*
 * Exercises small scene components one at a time: movers, collision and trigger reactions,
 * teleporting, delayed destruction, rotation locking and random tinting. Each test builds its own
 * world in code, sets the component's fields, then steps frames and checks positions, counters or
 * whether the object still exists. Objects with colliders are created inactive and switched on
 * once they are set up. Events are observed through a counting listener, and physics tests throw a
 * ball at the object under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/random/Random.hpp"
#include "platform/render/RenderViews.hpp"
#include "platform/testing/TestWorld.hpp"
#include "presentation/DestroyAfter.hpp"
#include "presentation/DisableRotation.hpp"
#include "presentation/FreeMoving.hpp"
#include "presentation/RandomColor.hpp"
#include "presentation/SimpleMoving.hpp"
#include "presentation/TeleportableObject.hpp"
#include "presentation/TriggerReaction.hpp"
#include "presentation/TriggerWithBoundEvent.hpp"
#include "support/ExpectNear.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

using test::ExpectNear;

// Counts raises of a BoundEvent.
class Raises : public Component {
  public:
    int count = 0;
    // Holds what AddListener returns for as long as the listener exists.
    Connection connection;
    void On() { ++count; }
};

TEST(SimpleMoving, MovesWholeFramesAlongItsOwnAxesUntilTheTimeIsReached) {
    TestWorld world;
    SceneObject& o = world->CreateObject("Mover");
    // The turn tells own axes from world axes: a mover that used world axes would travel along +x
    // instead of -z.
    o.GetNode().SetWorldRotation(Quat::Euler({0, 90, 0}));  // own +x is world -z
    auto& mover = o.AddComponent<SimpleMoving>();
    mover.direction = {1, 0, 0};
    // 2 units per second over frames of 0.25 s gives 0.5 units a frame.
    mover.speed = 2.0f;
    mover.time = 0.6f;
    mover.destroyAfterMoving = true;
    // Turns false once the object is gone, so the end of the test can ask about it without
    // touching the plain reference o.
    Ref<SceneObject> ref(&o);
    // StartMoving uses the time of the current frame, so a frame of 0.25 s has to have run first.
    world.Step(0.25f);

    mover.StartMoving();  // the first step at once, with this frame's time
    ExpectNear(o.GetNode().WorldPosition(), {0, 0, -0.5f});
    world.Step(0.25f);
    ExpectNear(o.GetNode().WorldPosition(), {0, 0, -1.0f});
    world.Step(0.25f);  // t goes from 0.5 to 0.75: a whole last frame, past the time
    ExpectNear(o.GetNode().WorldPosition(), {0, 0, -1.5f});
    // The last move and the destruction fall in different frames: the object is still there after
    // moving 1.5 units.
    EXPECT_TRUE(ref);
    world.Step(0.25f);  // the run ends here and takes the object with it
    EXPECT_FALSE(ref);
}

// time is left at its default here, unlike in the other SimpleMoving tests.
TEST(SimpleMoving, ZeroTimeDoesNotMoveButStillDestroysAtOnce) {
    TestWorld world;
    SceneObject& o = world->CreateObject("Mover");
    auto& mover = o.AddComponent<SimpleMoving>();
    mover.direction = {0, 0, 1};
    mover.speed = 5.0f;
    mover.destroyAfterMoving = true;
    world.Step(kFrame);
    mover.StartMoving();
    // Checked with no step after StartMoving: the request is made within the call, while the
    // object can still be read.
    EXPECT_TRUE(o.IsDestroyRequested());
    ExpectNear(o.GetNode().WorldPosition(), {0, 0, 0});
}

TEST(SimpleMoving, EachStartRunsOnItsOwn) {
    TestWorld world;
    SceneObject& o = world->CreateObject("Mover");
    auto& mover = o.AddComponent<SimpleMoving>();
    mover.direction = {0, 1, 0};
    mover.speed = 1.0f;
    mover.time = 0.5f;
    world.Step(0.25f);
    mover.StartMoving();
    world.Step(0.25f);
    mover.StartMoving();  // the first run has one frame left
    world.RunFor(2.0f, 4.0f);
    // Each run covers 0.5 s at 1 unit per second in two frames of 0.25 units, so two runs add up
    // to 1.0. A second start that was ignored while the first was unfinished would leave 0.5.
    ExpectNear(o.GetNode().WorldPosition(), {0, 1.0f, 0});
}

// A dynamic ball without gravity thrown at `target` from 1.5 units to its left.
void Throw(TestWorld& world, SceneObject& ball, Vec3 target) {
    // At 6 units per second the 0.5 s below cover 3 units, so a ball that meets nothing ends 1.5
    // units to the right of the target. The position and velocity are set anew on each call, so
    // one ball can be thrown repeatedly.
    ball.GetNode().SetWorldPosition(target - Vec3{1.5f, 0, 0});
    ball.GetComponent<PhysicsBody>()->SetVelocity({6, 0, 0});
    world.RunFor(0.5f);
}

SceneObject& MakeBall(TestWorld& world, const char* tag = "") {
    // Created inactive so that gravity, radius and tag are set before the body and collider come
    // to life.
    SceneObject& ball = world->CreateObject("Ball", nullptr, false);
    ball.tag = tag;
    // Parked far to the left of the test objects, so that switching it on touches nothing before
    // it is thrown.
    ball.GetNode().SetWorldPosition({-20, 0, 0});
    auto& body = ball.AddComponent<PhysicsBody>();
    body.useGravity = false;
    ball.AddComponent<SphereCollider>().radius = 0.2f;
    ball.SetActive(true);
    return ball;
}

TEST(TriggerReaction, TheFirstCollisionOnlyLogsAndEveryLaterOneRaises) {
    TestWorld world;
    // The wall has a collider but no body, so it stays in place and can be hit again from the same
    // spot.
    SceneObject& wall = world->CreateObject("Wall", nullptr, false);
    wall.AddComponent<BoxCollider>().size = {0.2f, 2, 2};
    auto& reaction = wall.AddComponent<TriggerReaction>();
    auto& raises = world->CreateObject("Listener").AddComponent<Raises>();
    raises.connection = reaction.boundEvent.AddListener(&raises, &Raises::On);
    wall.SetActive(true);
    SceneObject& gate = world->CreateObject("Gate", nullptr, false);
    // Five units away along z, out of the path of the balls thrown at the wall.
    gate.GetNode().SetWorldPosition({0, 0, 5});
    auto& gateBox = gate.AddComponent<BoxCollider>();
    gateBox.isTrigger = true;
    gate.AddComponent<TriggerReaction>();
    gate.SetActive(true);
    SceneObject& ball = MakeBall(world);

    Throw(world, ball, {0, 0, 0});
    EXPECT_EQ(reaction.i, 1);
    EXPECT_EQ(raises.count, 0);
    ASSERT_EQ(world.Log().Count("collision"), 1);
    // The raises lag the collisions by one: the second collision brings the count to 1, the third
    // to 2.
    for (int n = 2; n <= 3; ++n) {
        Throw(world, ball, {0, 0, 0});
        EXPECT_EQ(reaction.i, n);
        EXPECT_EQ(raises.count, n - 1);
    }
    EXPECT_EQ(world.Log().Count("collision"), 3);
    EXPECT_EQ(world.Log().Count("trigger"), 0);

    Throw(world, ball, {0, 0, 5});  // through the trigger volume: a log line, no count
    EXPECT_EQ(world.Log().Count("trigger"), 1);
    // This goes through the whole log, so a line from anything else in the world would fail here
    // too. The context is the name of the object that reacted.
    for (const LogLine& line : world.Log().Lines()) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.context, line.text == "trigger" ? "Gate" : "Wall");
    }
}

TEST(TriggerWithBoundEvent, TheFirstMatchingEntryRaisesOnceAfterRealSeconds) {
    // The raise must come out the same whether the zone survives it or is destroyed with it.
    for (const bool destroy : {false, true}) {
        TestWorld world;
        SceneObject& zone = world->CreateObject("Zone", nullptr, false);
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = {1, 2, 2};
        box.isTrigger = true;
        auto& trigger = zone.AddComponent<TriggerWithBoundEvent>();
        trigger.targetTag = "Player";
        trigger.delay = 1.0f;
        trigger.destroy = destroy;
        auto& raises = world->CreateObject("Listener").AddComponent<Raises>();
        raises.connection = trigger._event.AddListener(&raises, &Raises::On);
        zone.SetActive(true);
        Ref<SceneObject> zoneRef(&zone);

        // The zone is a trigger, so this ball enters it like the others; its tag alone keeps it
        // from counting.
        Throw(world, MakeBall(world, "Enemy"), {0, 0, 0});
        EXPECT_FALSE(trigger.isTouched);

        SceneObject& first = MakeBall(world, "Player");
        // Launched by hand with the values Throw uses, because Throw would run a full 0.5 s.
        // RunUntil stops at the touch, which is where the delay of 1 s starts.
        first.GetNode().SetWorldPosition({-1.5f, 0, 0});
        first.GetComponent<PhysicsBody>()->SetVelocity({6, 0, 0});
        ASSERT_TRUE(world.RunUntil([&] { return trigger.isTouched; }, 1.0f));
        // This throw uses up 0.5 s of the delay.
        Throw(world, MakeBall(world, "Player"), {0, 0, 0});  // a second one while it waits
        // Frozen from here on: the wait counts real seconds.
        world->GetTime().SetTimeScale(0.0f);
        // 0.5 + 0.45 = 0.95 s since the touch, just short of the delay; the next 0.1 s brings it
        // to 1.05 s.
        world.RunFor(0.45f);
        EXPECT_EQ(raises.count, 0);
        world.RunFor(0.1f);
        EXPECT_EQ(raises.count, 1);
        // With destroy set the zone is gone from here on, so the trigger reference must not be
        // used any more; the rest reads the listener, which lives on another object.
        EXPECT_EQ(!zoneRef, destroy);
        // A whole further delay, long enough for a raise queued by the second ball to show up.
        world.RunFor(1.0f);
        EXPECT_EQ(raises.count, 1);
    }
}

TEST(TeleportableObject, TakesANodesPositionOrAPointAndKeepsItsRotation) {
    TestWorld world;
    SceneObject& marker = world->CreateObject("Marker");
    marker.GetNode().SetWorldPosition({4, 5, 6});
    SceneObject& o = world->CreateObject("Traveller");
    o.GetNode().SetWorldRotation(Quat::Euler({0, 30, 0}));
    o.AddComponent<TeleportableObject>();
    // Bound as the scene binds them: the loader picks the form by the argument.
    auto& reaction = world->CreateObject("Events").AddComponent<TriggerReaction>();
    LoadContext ctx(&world.GetWorld(), &world.Assets(), "test");
    // Maps the ids used in the JSON to live objects, which lets "#traveller" and "#marker" resolve
    // without loading a scene.
    IdScope scope{{{"traveller", &o}, {"marker", &marker}}};
    ctx.SetScope(&scope);
    ASSERT_TRUE(TypeRegistry::Instance().Of<TriggerReaction>()->ReadFields(&reaction,
                                                                           Json::parse(R"({"boundEvent": [
        {"target": "#traveller", "component": "TeleportableObject", "call": "TeleportTo", "args": ["#marker"]}]})"),
                                                                           ctx))
        << ctx.Error();
    // Raised directly, so the bound call runs without a collision.
    reaction.boundEvent.Raise();
    ExpectNear(o.GetNode().WorldPosition(), {4, 5, 6});
    // The marker is not rotated, so a teleport that copied its rotation as well would lose the 30
    // degrees.
    EXPECT_TRUE(SameRotation(o.GetNode().WorldRotation(), Quat::Euler({0, 30, 0})));

    TriggerReaction& second = world->CreateObject("More").AddComponent<TriggerReaction>();
    // The same call with an array of three numbers as its argument, which must pick the form that
    // takes a point.
    ASSERT_TRUE(TypeRegistry::Instance().Of<TriggerReaction>()->ReadFields(&second,
                                                                           Json::parse(R"({"boundEvent": [
        {"target": "#traveller", "component": "TeleportableObject", "call": "TeleportTo", "args": [[1, 2, 3]]}]})"),
                                                                           ctx))
        << ctx.Error();
    second.boundEvent.Raise();
    ExpectNear(o.GetNode().WorldPosition(), {1, 2, 3});
}

TEST(DestroyAfter, DestroysLifeTimeScaledSecondsAfterActivationOrACall) {
    struct Case {
        bool onEnable;
        bool call;
        bool destroyed;
    };
    // The three cases are activation alone, neither cause, and the call alone. The middle one
    // shows that the component leaves its object be when nobody asks.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
        TestWorld world;
        SceneObject& o = world->CreateObject("Temporary", nullptr, false);
        auto& destroyAfter = o.AddComponent<DestroyAfter>();
        destroyAfter.lifeTime = 0.5f;
        destroyAfter.DestroyOnEnable = c.onEnable;
        Ref<SceneObject> ref(&o);
        // Twice the lifeTime: a countdown that began with AddComponent would have ended by now.
        world.RunFor(1.0f);  // nothing happens while inactive
        o.SetActive(true);
        if (c.call) destroyAfter.DestroyWithDelay();
        world->GetTime().SetTimeScale(0.0f);
        world.RunFor(1.0f);  // scaled time: frozen, still there
        EXPECT_TRUE(ref);
        world->GetTime().SetTimeScale(1.0f);
        // With the frozen second not counted, 0.45 s is just short of the 0.5 s and the next 0.1 s
        // passes it.
        world.RunFor(0.45f);
        EXPECT_TRUE(ref);
        world.RunFor(0.1f);
        EXPECT_EQ(!ref, c.destroyed) << c.onEnable << c.call;
    }
}

TEST(DisableRotation, StaysUnrotatedUnderATurningParentAndStillFollowsIt) {
    TestWorld world;
    SceneObject& parent = world->CreateObject("Spinner");
    SceneObject& child = world->CreateObject("Label", &parent);
    child.GetNode().SetLocalPosition({0, 0, 1});
    child.AddComponent<DisableRotation>();
    world.Step(kFrame);
    parent.GetNode().SetWorldRotation(Quat::Euler({0, 90, 0}));
    world.Step(kFrame);
    EXPECT_TRUE(SameRotation(child.GetNode().WorldRotation(), Quat::Identity()));
    // The parent's turn of 90 degrees carries the child's local (0, 0, 1) to (1, 0, 0): the
    // position follows the parent while the rotation is held.
    ExpectNear(child.GetNode().WorldPosition(), {1, 0, 0});
}

TEST(FreeMoving, TheHomePointFollowsOverTheGroundAtItsOwnHeight) {
    TestWorld world;
    SceneObject& home = world->CreateObject("Home");
    home.GetNode().SetWorldPosition({0, 0.5f, 0});
    SceneObject& o = world->CreateObject("Walker");
    o.AddComponent<FreeMoving>().homePoint = &home.GetNode();
    o.GetNode().SetWorldPosition({3, 7, -2});
    world.Step(kFrame);
    // x and z come from the walker, while y stays at the home point's own 0.5 and ignores the
    // walker's 7.
    ExpectNear(home.GetNode().WorldPosition(), {3, 0.5f, -2});
}

TEST(RandomColor, TintsItsOwnMeshWithACopyOfTheMaterial) {
    TestWorld world;
    auto shared = world.LoadAsset<SurfaceMaterial>("materials/Floor");
    ASSERT_TRUE(shared);
    // A copy by value, taken before the component runs, to show later whether the shared material
    // was changed.
    const SurfaceMaterial original = *shared;
    SceneObject& o = world->CreateObject("Prop");
    auto& mesh = o.AddComponent<MeshView>();
    mesh.material = shared;
    auto& color = o.AddComponent<RandomColor>();
    world->CreateObject("Bare").AddComponent<RandomColor>();  // nothing to tint: no harm
    world.Step(kFrame);

    for (int32_t v : {color.r, color.g, color.b}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
    }
    // Other meshes may use the same asset, so the tint has to go to a separate material object.
    ASSERT_NE(mesh.material, shared);
    // The 0 to 255 channels become shares of 1: a value of 51 gives 0.2.
    EXPECT_FLOAT_EQ(mesh.material->color.r, static_cast<float>(color.r) / 255.0f);
    EXPECT_FLOAT_EQ(mesh.material->color.g, static_cast<float>(color.g) / 255.0f);
    EXPECT_FLOAT_EQ(mesh.material->color.b, static_cast<float>(color.b) / 255.0f);
    // A field other than the colour, to show that the new material was copied from the old one and
    // not made from defaults.
    EXPECT_FLOAT_EQ(mesh.material->rim, original.rim);
    EXPECT_EQ(shared->color, original.color);  // the shared asset is untouched
}

}  // namespace
}  // namespace ff
