/*
 * Tests loot from the throw to its effect: how copies are spawned and kicked, how a coin waits and
 * then flies to the player, and what each pickup does when collected. Pickups are built in code
 * and run in a test world whose time is stepped by hand, so speeds and delays can be worked out
 * exactly. Some tests call Collect directly; the last one lets physics triggers do it, with a
 * collector volume that hangs on the player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/HealthComponent.hpp"
#include "combat/ShpereFist.hpp"
#include "economy/Coin.hpp"
#include "economy/DmgBooster.hpp"
#include "economy/FlyToPlayer.hpp"
#include "economy/LootCollector.hpp"
#include "economy/LootComponent.hpp"
#include "economy/MedKit.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/World.hpp"
#include "platform/testing/TestWorld.hpp"
#include "player/Player.hpp"
#include "support/FightRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;
constexpr float kMass = 0.5f;

// A weightless pickup: a body of mass 0.5 with a trigger sphere on layer 14.
std::shared_ptr<const Template> Pickup(const char* name) {
    // The template is a function that fills in a new object, so no asset file is needed.
    return std::make_shared<CodeTemplate>(name, [](SceneObject& o) {
        auto& body = o.AddComponent<PhysicsBody>();
        body.mass = kMass;
        body.useGravity = false;
        auto& trigger = o.AddComponent<SphereCollider>();
        trigger.radius = 0.2f;
        trigger.isTrigger = true;
        trigger.layer = 14;
    });
}

std::vector<SceneObject*> Named(World& world, const char* name) {
    std::vector<SceneObject*> found;
    world.ForEachObject([&](SceneObject& o) {
        // Leaves out objects already marked for destruction, which the world may still visit.
        if (o.name == name && !o.IsDestroyRequested()) found.push_back(&o);
    });
    return found;
}

TEST(LootComponent, ThrowsEachRowsCopiesFromItsOffsetWithTheirOwnDirectionAndStrength) {
    TestWorld world;
    SceneObject& spawner = world->CreateObject("Enemy");
    spawner.GetNode().SetWorldPosition({1, 0, 4});
    auto& loot = spawner.AddComponent<LootComponent>();
    loot.Power = 30.0f;
    loot.offset = {0, 1.5f, 0};
    // Only the first row may yield anything: a count of 0, a negative count and a missing template
    // must all be passed over.
    loot.lootList = {{Pickup("Coin"), 3}, {Pickup("Kit"), 0}, {Pickup("Kit"), -1}, {nullptr, 2}};

    // Both generators start from the same seed, so the test can repeat the draws of SpawnAll. It
    // must make them in the same order, two for the direction and then one for the strength of
    // each coin; another order in SpawnAll would break the comparison.
    world->GetRandom().Seed(7);
    Random draws(7);
    loot.SpawnAll();
    const std::vector<SceneObject*> coins = Named(world.GetWorld(), "Coin");
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_TRUE(Named(world.GetWorld(), "Kit").empty());
    std::vector<Vec3> expected;
    for (SceneObject* coin : coins) {
        EXPECT_EQ(coin->GetNode().WorldPosition(), (Vec3{1, 1.5f, 4}));
        const float a = draws.Range(-1.0f, 1.0f);
        const float b = draws.Range(-1.0f, 1.0f);
        const Vec3 flat = Normalize(Vec3{a, 0, b});
        // With a power of 30 the upward speed after one step lies between 30 × 0.5 × 0.02 ÷ 0.5 =
        // 0.6 and, at full strength, 1.2.
        const float k = draws.Range(0.5f, 1.0f);
        // One step of the force: velocity += F × 0.02 ÷ mass.
        expected.push_back(Vec3{flat.x, 1.0f, flat.z} * (loot.Power * k * 0.02f / kMass));
    }
    world.Step(0.02f);
    for (size_t i = 0; i < coins.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 v = coins[i]->GetComponent<PhysicsBody>()->Velocity();
        EXPECT_NEAR(v.x, expected[i].x, 1e-4f);
        EXPECT_NEAR(v.y, expected[i].y, 1e-4f);
        EXPECT_NEAR(v.z, expected[i].z, 1e-4f);
        EXPECT_NEAR((Vec3{v.x, 0, v.z}).Length(), v.y, 1e-4f);  // 45 degrees up
    }
    // Guards against one draw being used for the whole row.
    EXPECT_FALSE(expected[0] == expected[1]);

    loot.Power = 0.0f;  // spawned, never kicked
    loot.lootList = {{Pickup("Still"), 2}};
    loot.SpawnAll();
    world.RunFor(0.5f);
    for (SceneObject* still : Named(world.GetWorld(), "Still")) {
        EXPECT_EQ(still->GetComponent<PhysicsBody>()->Velocity(), Vec3::Zero());
        EXPECT_EQ(still->GetNode().WorldPosition(), (Vec3{1, 1.5f, 4}));
    }
}

class PickupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Created inactive so that its health is set and its components are in place before it is
        // switched on.
        player = &world->CreateObject("Player", nullptr, false);
        health = &player->AddComponent<HealthComponent>();
        health->SetStartHealth(100);
        player->AddComponent<Player>();
        player->SetActive(true);
    }
    template <typename T>
    T& MakePickup(const char* name, Vec3 at = {}) {
        SceneObject& o = world->CreateObject(name);
        o.GetNode().SetWorldPosition(at);
        return o.AddComponent<T>();
    }

    TestWorld world;
    SceneObject* player = nullptr;
    HealthComponent* health = nullptr;
};

TEST_F(PickupTest, TheFlightWaitsRealSecondsThroughAPauseThenChasesThePlayerFasterEverySecond) {
    auto& fly = MakePickup<FlyToPlayer>("Coin", {4, 0, 0});
    fly.delay = 0.5f;
    fly.speed = 2.0f;
    // Stops game time but not real time: the delay must run on while the movement stands still.
    world->GetTime().SetTimeScale(0.0f);
    world.RunFor(0.45f);
    EXPECT_FALSE(fly.IsStarted());
    EXPECT_EQ(fly.Target().Get(), &player->GetNode());
    world.RunFor(0.1f);
    EXPECT_TRUE(fly.IsStarted());  // the pause did not lengthen the wait
    world.RunFor(0.5f);
    EXPECT_EQ(fly.GetNode().WorldPosition(), (Vec3{4, 0, 0}));  // frozen in flight
    EXPECT_EQ(fly.speed, 2.0f);

    world->GetTime().SetTimeScale(1.0f);
    world.Step(0.1f);
    // 2 units per second for 0.1 s takes it from 4 to 3.8. The move uses the speed from before the
    // step, which then grows by 1 per second to 2.1.
    EXPECT_NEAR(fly.GetNode().WorldPosition().x, 3.8f, 1e-5f);
    EXPECT_NEAR(fly.speed, 2.1f, 1e-5f);
    // The exact comparison works only if the flight ends on the player's position and does not
    // overshoot it.
    ASSERT_TRUE(world.RunUntil([&] { return fly.GetNode().WorldPosition() == Vec3{}; }, 3.0f));
    player->GetNode().SetWorldPosition({0, 0, 1});  // it keeps chasing
    // The speed is above 2 by now, so half a second covers more than the distance of 1, and the
    // coin must stop at the player.
    world.Step(0.5f);
    EXPECT_EQ(fly.GetNode().WorldPosition(), (Vec3{0, 0, 1}));
}

// Switching a coin off stops its wait; switched on again it waits the whole
// delay anew and then flies (it used to stay put for good).
TEST_F(PickupTest, ACoinSwitchedOffAndOnDuringItsDelayWaitsAgainThenFlies) {
    auto& fly = MakePickup<FlyToPlayer>("Coin", {4, 0, 0});
    fly.delay = 0.5f;
    fly.speed = 2.0f;
    world.RunFor(0.3f);
    fly.GetObject().SetActive(false);
    world.RunFor(0.5f);
    fly.GetObject().SetActive(true);
    // The coin has now been on for 0.3 + 0.45 = 0.75 s in all. A wait that merely resumed would
    // have passed 0.5 s already, so not having started shows that it began anew.
    world.RunFor(0.45f);
    EXPECT_FALSE(fly.IsStarted());
    world.RunFor(0.1f);
    EXPECT_TRUE(fly.IsStarted());
    EXPECT_TRUE(world.RunUntil([&] { return fly.GetNode().WorldPosition() == Vec3{}; }, 3.0f));

    fly.GetObject().SetActive(false);  // in flight: switched on again it flies on at once
    fly.GetObject().SetActive(true);
    player->GetNode().SetWorldPosition({1, 0, 0});
    world.Step(0.1f);
    EXPECT_GT(fly.GetNode().WorldPosition().x, 0.0f);
}

TEST_F(PickupTest, AMedKitHealsUpToTheStartHealthAndStaysForACollectorWithoutHealth) {
    auto& full = MakePickup<MedKit>("Full");
    full.hp = 30;
    // The player is at full health, so nothing is gained, but the kit is used up all the same.
    full.Collect(*player);
    EXPECT_EQ(health->Health(), 100);
    EXPECT_TRUE(full.GetObject().IsDestroyRequested());

    health->TakeHit(50);
    auto& kit = MakePickup<MedKit>("Kit");
    kit.hp = 30;
    kit.Collect(*player);
    // 100 − 50 + 30 = 80.
    EXPECT_EQ(health->Health(), 80);

    auto& left = MakePickup<MedKit>("Left");
    left.hp = 30;
    left.Collect(world->CreateObject("Crate"));
    EXPECT_FALSE(left.GetObject().IsDestroyRequested());
}

TEST_F(PickupTest, TwoBoostersMultiplyEveryFistTwiceAndEachUndoesItsOwnFactor) {
    test::FistSetup setup;
    setup.parent = player;
    setup.dmgMultiplier = 1.5f;
    test::FistRig right = test::MakeFist(world.GetWorld(), setup);
    test::FistRig left = test::MakeFist(world.GetWorld(), setup);
    world.Step(kFrame);

    auto& first = MakePickup<DmgBooster>("First");
    first.time = 2;
    first.dmgFactor = 2;
    first.Collect(*player);
    EXPECT_TRUE(first.GetObject().IsDestroyRequested());
    // 1.5 × 2 = 3. The booster object is already going away, so the boost has to outlast it.
    EXPECT_FLOAT_EQ(right.fist->dmgMultiplier, 3.0f);
    EXPECT_FLOAT_EQ(left.fist->dmgMultiplier, 3.0f);
    world.RunFor(1.0f);
    auto& second = MakePickup<DmgBooster>("Second");
    second.time = 2;
    second.dmgFactor = 3;
    second.Collect(*player);
    EXPECT_FLOAT_EQ(right.fist->dmgMultiplier, 9.0f);
    // 2.1 s after the first pickup and 1.1 s after the second: 9 ÷ 2 = 4.5. Putting back the value
    // from before the first boost would give 1.5 and lose the second one.
    world.RunFor(1.1f);  // the first boost is over
    EXPECT_FLOAT_EQ(right.fist->dmgMultiplier, 4.5f);
    EXPECT_FLOAT_EQ(left.fist->dmgMultiplier, 4.5f);
    // The second boost is over too: 4.5 ÷ 3 = 1.5, the starting value.
    world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(right.fist->dmgMultiplier, 1.5f);

    auto& wasted = MakePickup<DmgBooster>("Wasted");
    wasted.dmgFactor = 2;
    wasted.Collect(world->CreateObject("Crate"));
    // Unlike the med kit, a booster is used up even by a collector that has no fists.
    EXPECT_TRUE(wasted.GetObject().IsDestroyRequested());
}

class CoinListener : public Component {
  public:
    std::vector<int32_t> values;
    // Needs the world, so it is called after the component has been added to an object.
    void Listen() { connection = Coin::PickCoinHandler.Subscribe(GetWorld(), this, &CoinListener::Heard); }
    void Heard(int32_t value) { values.push_back(value); }
    Connection connection;
};

TEST_F(PickupTest, TheCollectorCollectsWhatEntersItAndACoinGoesWithOrWithoutListeners) {
    // Inactive until the collector knows its player, so no trigger can reach it half set up. As a
    // child of the player it sits at the player's position.
    SceneObject& volume = world->CreateObject("Collector", player, false);
    auto& sphere = volume.AddComponent<SphereCollider>();
    sphere.radius = 1.0f;
    sphere.isTrigger = true;
    volume.AddComponent<LootCollector>().player = player;
    volume.SetActive(true);

    const TemplateRef coinPattern = std::make_shared<CodeTemplate>("Coin", [](SceneObject& o) {
        o.AddComponent<PhysicsBody>().useGravity = false;
        auto& trigger = o.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.2f;
        o.AddComponent<Coin>().value = 5;
    });
    // Held as a Ref because it turns false once the object is destroyed, where a plain pointer
    // would dangle.
    const Ref<SceneObject> silent = world->Spawn(*coinPattern, {0, 0.5f, 0});
    // At (0.3, 0.5) it is about 0.58 from the centre, well inside the collector's radius of 1, so
    // it is touched but must be left alone.
    const Ref<SceneObject> rock = world->Spawn(*Pickup("Rock"), {0.3f, 0.5f, 0});  // no ICollectable
    ASSERT_TRUE(silent);
    world.Steps(3, kFrame);
    EXPECT_FALSE(silent);  // collected with nobody listening
    EXPECT_TRUE(rock);

    auto& listener = world->CreateObject("Listener").AddComponent<CoinListener>();
    listener.Listen();
    world->Spawn(*coinPattern, {0, 0.5f, 0});
    world.Steps(3, kFrame);
    // Exactly one entry: the first coin was taken before anyone listened, and the second must not
    // be reported twice.
    EXPECT_EQ(listener.values, std::vector<int32_t>{5});
    EXPECT_TRUE(Named(world.GetWorld(), "Coin").empty());
}

}  // namespace
}  // namespace ff
