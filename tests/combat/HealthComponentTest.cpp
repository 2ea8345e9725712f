/*
 * Checks how health reacts to hits and heals: clamping, announcements, the short protection after
 * a damaging hit, the hit sound, and damage from tagged objects bumping in. MakeHealth builds a
 * fighter with a listener attached, and the tests then call TakeHit and Heal and compare health,
 * recorded changes and deaths. Protection runs on world time, so a test that wants a second hit to
 * count has to run the world between the two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "combat/HittableComponent.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/random/Random.hpp"
#include "platform/testing/TestWorld.hpp"
#include "presentation/AudioManager.hpp"
#include "support/FightRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// Listens on all three channels. Health changes and deathEvent belong to one component, while
// DeathHandler is shared by all and subscribed per world, so it is counted apart to show that both
// death signals fire together.
class HealthEvents : public Component {
  public:
    std::vector<int32_t> changes;
    int deaths = 0;
    int deathHandlers = 0;
    void OnChange(int32_t h) { changes.push_back(h); }
    void OnDeath() { ++deaths; }
    void OnDeathHandler(SceneObject&) { ++deathHandlers; }
    void Watch(HealthComponent& health) {
        connections.Add(health.HealthChangeHandler.Subscribe(this, &HealthEvents::OnChange));
        connections.Add(health.deathEvent.AddListener(this, &HealthEvents::OnDeath));
        connections.Add(
            HealthComponent::DeathHandler.Subscribe(GetWorld(), this, &HealthEvents::OnDeathHandler));
    }
    ConnectionList connections;
};

struct HealthRig {
    HealthComponent* health = nullptr;
    HealthEvents* events = nullptr;
};

// The start health is set and the listener attached while the fighter is still inactive, so
// activation fills health to that value. Only the changes are cleared afterwards; the death counts
// are kept, so a death raised by merely starting at 0 would show up in the tests.
HealthRig MakeHealth(TestWorld& world, int32_t startHealth) {
    SceneObject& o = world->CreateObject("Fighter", nullptr, false);
    HealthRig rig;
    rig.health = &o.AddComponent<HealthComponent>();
    rig.health->SetStartHealth(startHealth);
    rig.events = &world->CreateObject("Events").AddComponent<HealthEvents>();
    rig.events->Watch(*rig.health);
    o.SetActive(true);  // fills health again, seen by the listener
    rig.events->changes.clear();
    return rig;
}

// The first hit lands at 0 s. The second, 6 frames or 0.1 s later, is refused; the third, 13
// frames or about 0.217 s after the first, lands. The window therefore ends somewhere between
// those two times.
TEST(HealthComponent, ADamagingHitOpensAProtectionWindowOfScaledTime) {
    TestWorld world;
    HealthRig rig = MakeHealth(world, 100);
    rig.health->TakeHit(10);
    world.Steps(6, kFrame);  // 0.1 s
    rig.health->TakeHit(10);
    EXPECT_EQ(rig.health->Health(), 90);
    EXPECT_EQ(world.Log().Count("Defended"), 1);
    EXPECT_EQ(rig.events->changes, (std::vector<int32_t>{90}));  // the refused hit announces nothing
    world.Steps(7, kFrame);                                      // the refused hit did not extend the window
    rig.health->TakeHit(10);
    EXPECT_EQ(rig.health->Health(), 80);

    // Paused, the window never runs out.
    world->GetTime().SetTimeScale(0.0f);
    // A full second of frames passes, but at time scale 0 none of it counts towards the window
    // opened by the last hit.
    world.RunFor(1.0f);
    rig.health->TakeHit(10);
    EXPECT_EQ(rig.health->Health(), 80);
    world->GetTime().SetTimeScale(1.0f);
    world.RunFor(0.25f);
    rig.health->TakeHit(10);
    EXPECT_EQ(rig.health->Health(), 70);
}

// Each row gets a fresh world. The rows show that even an assignment that leaves health unchanged
// is announced, that only TakeHit raises death at 0, not Heal or SetStartHealth, and that only
// positive damage opens the protection window.
TEST(HealthComponent, EveryAssignmentIsAnnouncedAndClampedAndZeroRaisesDeathEachTime) {
    struct Case {
        const char* name;
        int32_t start;
        std::function<void(HealthComponent&)> act;
        int32_t health;
        std::vector<int32_t> changes;
        int deaths;
        bool protectedAfter;
    };
    const Case cases[] = {
        {"no damage", 50, [](HealthComponent& h) { h.TakeHit(0); }, 50, {50}, 0, false},
        {"no damage at 0 dies again", 0, [](HealthComponent& h) { h.TakeHit(0); }, 0, {0}, 1, false},
        {"more than is left", 5, [](HealthComponent& h) { h.TakeHit(30); }, 0, {0}, 1, true},
        {"a hit at 0 dies again", 0, [](HealthComponent& h) { h.TakeHit(3); }, 0, {0}, 1, true},
        {"heal stops at the maximum",
         50,
         [](HealthComponent& h) {
             // A negative heal lowers health, here from 50 to 5, without protection, so the next
             // call has something to restore.
             h.Heal(-45);
             h.Heal(100);
         },
         50,
         {5, 50},
         0,
         false},
        {"healing at 0 raises no death", 0, [](HealthComponent& h) { h.Heal(0); }, 0, {0}, 0, false},
        {"a negative maximum leaves 0",
         50,
         [](HealthComponent& h) { h.SetStartHealth(-5); },
         0,
         {0},
         0,
         false},
        {"huge damage", 50, [](HealthComponent& h) { h.TakeHit(2147483647); }, 0, {0}, 1, true},
        {"the largest heal",
         50,
         [](HealthComponent& h) {
             // Leaves 40, so the gain is visible. Adding 2147483647 to 40 does not fit in 32 bits;
             // the result must still be the maximum, 50.
             h.Heal(-10);
             h.Heal(2147483647);
         },
         50,
         {40, 50},
         0,
         false},
        {"the most negative damage",
         50,
         [](HealthComponent& h) {
             h.Heal(-10);
             // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit
             // an int literal. Taking it away from 40 would give 2147483688, past the 32-bit
             // range, and must end at 50.
             h.TakeHit(-2147483647 - 1);
         },
         50,
         {40, 50},
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        HealthRig rig = MakeHealth(world, c.start);
        c.act(*rig.health);
        EXPECT_EQ(rig.health->Health(), c.health);
        EXPECT_EQ(rig.events->changes, c.changes);
        EXPECT_EQ(rig.events->deaths, c.deaths);
        // Both death signals are expected equally often, including a second death when a fighter
        // already at 0 is hit again.
        EXPECT_EQ(rig.events->deathHandlers, c.deaths);
        EXPECT_EQ(rig.health->IsDefended(), c.protectedAfter);
        EXPECT_TRUE(world.Audio().Calls().empty());  // no audio manager, no sound
    }
}

TEST(HealthComponent, NegativeDamageRaisesHealthWithoutProtection) {
    TestWorld world;
    HealthRig rig = MakeHealth(world, 50);
    rig.health->Heal(-30);
    // From 20, damage of -100 would give 120; the maximum holds it at 50, and the maximum itself
    // stays as it was.
    rig.health->TakeHit(-100);
    EXPECT_EQ(rig.health->Health(), 50);
    EXPECT_FALSE(rig.health->IsDefended());
    EXPECT_EQ(rig.health->StartHealth(), 50);
}

TEST(HealthComponent, DamagingHitsPlayARandomHitSoundThroughTheAudioManager) {
    TestWorld world;
    SceneObject& audio = world->CreateObject("Audio", nullptr, false);
    auto& manager = audio.AddComponent<AudioManager>();
    for (const char* name : {"Hit1", "Hit2", "Hit3"}) {
        Sound sound;
        sound.name = name;
        sound.clip = world.LoadAsset<SoundClip>(std::string("sounds/") + name);
        sound.volume = 1.0f;
        sound.pitch = 1.0f;
        manager.sounds.push_back(sound);
    }
    // Activated only after the sounds are in the list, so the manager starts with all three.
    audio.SetActive(true);
    HealthRig rig = MakeHealth(world, 1000);
    // A hit without damage makes no sound, and opens no window that would refuse the first hit of
    // the loop.
    rig.health->TakeHit(0);
    EXPECT_TRUE(world.Audio().Calls().empty());
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i) {
        rig.health->TakeHit(1);
        // Longer than the protection window, so all 30 hits count and each plays one sound. With
        // even picks, 30 of them miss one of the three names only about once in 60,000 runs.
        world.RunFor(0.25f);
    }
    for (const std::string& call : world.Audio().Calls())
        heard.insert(call);
    EXPECT_EQ(world.Audio().Calls().size(), 30u);
    EXPECT_EQ(heard, (std::set<std::string>{"play Hit1", "play Hit2", "play Hit3"}));
}

// The pick comes from the world's random numbers whether or not a manager
// plays it, so a fight without sound (the simulator) plays out the same.
TEST(HealthComponent, TheHitSoundIsPickedWithOrWithoutAnAudioManager) {
    TestWorld silent;
    TestWorld heard;
    SceneObject& audio = heard->CreateObject("Audio");
    audio.AddComponent<AudioManager>();
    HealthRig quiet = MakeHealth(silent, 100);
    HealthRig loud = MakeHealth(heard, 100);
    // Confirms the setup: nobody listens in the silent world, the manager does in the other. The
    // subscription is per world, so the two do not mix.
    EXPECT_EQ(HealthComponent::HitSoundHandler.SubscriberCount(silent.GetWorld()), 0);
    EXPECT_EQ(HealthComponent::HitSoundHandler.SubscriberCount(heard.GetWorld()), 1);
    for (int i = 0; i < 5; ++i) {
        quiet.health->TakeHit(1);
        loud.health->TakeHit(1);
        silent.RunFor(0.25f);
        heard.RunFor(0.25f);
    }
    // Both worlds start from the same random state, so the next number agrees only if both drew
    // equally often before. The wide range makes a chance match very unlikely.
    EXPECT_EQ(silent->GetRandom().Range(0, 1 << 30), heard->GetRandom().Range(0, 1 << 30));
}

// The crate is kinematic and gravity is off, so the crate stays put and the stones fly straight at
// it.
TEST(HittableComponent, TaggedObjectsBumpingInCostOnePointPerProtectionWindow) {
    TestWorld world;
    world->GetPhysics().SetGravity(Vec3::Zero());
    SceneObject& crate = world->CreateObject("Crate", nullptr, false);
    auto& body = crate.AddComponent<PhysicsBody>();
    body.isKinematic = true;
    crate.AddComponent<BoxCollider>();
    auto& health = crate.AddComponent<HealthComponent>();
    health.SetStartHealth(10);
    crate.AddComponent<HittableComponent>().targetTag = "Stone";
    crate.SetActive(true);

    // Every thrown object is named "Stone"; only the tag differs, so the check with "Leaf" shows
    // that the tag decides. The velocity points back at the crate at the origin: from (-2, 0, 0)
    // it is (10, 0, 0), which covers the distance in at most 0.2 s.
    const auto throwAt = [&](const char* tag, Vec3 from) {
        SceneObject& stone = world->CreateObject("Stone", nullptr, false);
        stone.tag = tag;
        stone.GetNode().SetLocalPosition(from);
        auto& stoneBody = stone.AddComponent<PhysicsBody>();
        stoneBody.useGravity = false;
        stone.AddComponent<SphereCollider>().radius = 0.2f;
        stone.SetActive(true);
        stoneBody.SetVelocity(from * -5.0f);
    };
    world.Step(kFrame);
    // Three stones from the same distance arrive together: the first costs a point and opens the
    // protection window, and the others fall inside it, so health drops from 10 to 9.
    throwAt("Stone", {-2, 0, 0});
    throwAt("Stone", {2, 0, 0});
    throwAt("Stone", {0, 0, 2});
    world.RunFor(0.5f);
    EXPECT_EQ(health.Health(), 9);
    throwAt("Leaf", {0, 0, -2});
    world.RunFor(0.5f);
    EXPECT_EQ(health.Health(), 9);
    // By now the window has run out, so one more stone costs a second point.
    throwAt("Stone", {0, 2, 0});
    world.RunFor(0.5f);
    EXPECT_EQ(health.Health(), 8);
}

}  // namespace
}  // namespace ff
