/*
 * Pushes loose trigger volumes into a fighter's hurt zone and checks who gets hurt, by how much
 * and for how long. MakeVictim builds the fighter with its zone, MakeLooseFist a hand that starts
 * far away, and PushIn and PullOut move that hand and run one step so the physics sees the entry
 * or exit. Whether an entry counts depends on the identifier on the fist, and on the zone not
 * being hurt already.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestWorld.hpp"
#include "prototype/BodyCollider.hpp"
#include "prototype/PrototypeRig.hpp"

namespace ff {
namespace {

constexpr float kPhysicsFrame = 0.02f;  // one physics step per frame
const Vec3 kAway{0, 1, -10};
const Vec3 kInside{0, 1, 0.1f};

// A fighter "victim" with a hurt zone on its body.
struct HurtRig {
    test::FighterRig victim;
    BodyCollider* zone = nullptr;
};

HurtRig MakeVictim(TestWorld& world) {
    HurtRig rig;
    rig.victim = test::MakeFighter(world, test::FighterAnimations(world), "victim");
    // Created inactive so that every field is set before the components first become active.
    SceneObject& zoneObject = world->CreateObject("BodyZone", rig.victim.root, false);
    zoneObject.GetNode().SetLocalPosition({0, 1, 0});
    auto& box = zoneObject.AddComponent<BoxCollider>();
    box.size = {0.7f, 1.0f, 0.5f};
    box.isTrigger = true;
    box.layer = 20;
    rig.zone = &zoneObject.AddComponent<BodyCollider>();
    rig.zone->healthComponent = rig.victim.health;
    rig.zone->triggerName = "Hurt";
    rig.zone->animationDriver = rig.victim.driver;
    rig.zone->fighter = rig.victim.fighter;
    rig.zone->hurtDelay = 0.5f;
    // The same identifier as the fighter's own fists carry, which is what makes them harmless to
    // this zone.
    rig.zone->identificator = "victim";
    zoneObject.SetActive(true);
    return rig;
}

// A loose fist trigger volume to push into the zone; `id` empty: no Fist on it.
SceneObject& MakeLooseFist(TestWorld& world, const std::string& id) {
    SceneObject& holder = world->CreateObject("Hand");
    // Moved away before the volume is switched on, so it never starts out overlapping the zone.
    holder.GetNode().SetWorldPosition(kAway);
    if (!id.empty()) {
        test::MakeHurtObject(world.GetWorld(), holder, "Fist", id).SetActive(true);
        return holder;
    }
    SceneObject& ball = world->CreateObject("Ball", &holder, false);
    ball.AddComponent<PhysicsBody>().isKinematic = true;
    ball.AddComponent<SphereCollider>().isTrigger = true;
    ball.SetActive(true);
    return holder;
}

void PushIn(TestWorld& world, SceneObject& fist) {
    fist.GetNode().SetWorldPosition(kInside);
    world.Step(kPhysicsFrame);
}

void PullOut(TestWorld& world, SceneObject& fist) {
    fist.GetNode().SetWorldPosition(kAway);
    world.Step(kPhysicsFrame);
}

TEST(BodyCollider, OwnFistsAndUnmarkedVolumesDoNothing) {
    TestWorld world;
    HurtRig rig = MakeVictim(world);
    world.Step(kPhysicsFrame);
    for (const char* id : {"victim", ""}) {
        SceneObject& fist = MakeLooseFist(world, id);
        world.Step(kPhysicsFrame);
        PushIn(world, fist);
        // Staying inside for more steps must not hurt either, not only the step of entry.
        world.Steps(3, kPhysicsFrame);
        EXPECT_EQ(rig.victim.health->Health(), 100) << id;
        EXPECT_FALSE(rig.zone->IsHurt());
        EXPECT_FALSE(rig.victim.fighter->IsHurt());
        EXPECT_TRUE(rig.victim.driver->CurrentState().IsName("Idle"));
        PullOut(world, fist);
    }
}

TEST(BodyCollider, AnotherFightersFistHurtsOnceUntilTheDelayIsOver) {
    TestWorld world;
    HurtRig rig = MakeVictim(world);
    SceneObject& first = MakeLooseFist(world, "attacker");
    SceneObject& second = MakeLooseFist(world, "attacker");
    world.Step(kPhysicsFrame);
    // The victim is in the middle of a move with its own fists switched on, so the hit has to
    // interrupt that move, and the exact health below shows that its own fists took nothing.
    rig.victim.fighter->BodyJabCross(0);
    world.Steps(2, kPhysicsFrame);
    ASSERT_TRUE(rig.victim.hurtL->ActiveSelf());

    PushIn(world, first);
    EXPECT_EQ(rig.victim.health->Health(), 100 - BodyCollider::kDamage);
    EXPECT_TRUE(rig.zone->IsHurt());
    EXPECT_TRUE(rig.victim.fighter->IsHurt());
    EXPECT_TRUE(rig.victim.driver->CurrentState().IsName("Hurt"));

    world.Steps(12, kPhysicsFrame);  // past the health's own protection window, still in "Hurt"
    const float hurtPlayed = rig.victim.driver->CurrentState().normalizedTime;
    PushIn(world, second);
    EXPECT_EQ(rig.victim.health->Health(), 95);
    EXPECT_EQ(world.Log().Count("Defended"), 0);  // ignored before it reached the health
    EXPECT_GT(rig.victim.driver->CurrentState().normalizedTime, hurtPlayed);  // "Hurt" not restarted
    rig.victim.fighter->Hook(0);
    EXPECT_NE(rig.victim.fighter->CurrentStateName(), "Hook");

    // Both hands leave while the zone is still hurt, so the later push of the first one is a new
    // entry.
    PullOut(world, first);
    PullOut(world, second);
    ASSERT_TRUE(world.RunUntil([&] { return !rig.zone->IsHurt(); }, 1.0f, 1.0f / kPhysicsFrame));
    // One step, two steps of the move and the step of the push make 4 × 0.02 = 0.08 s; the
    // tolerance allows one frame more or less.
    EXPECT_NEAR(world->GetTime().Now(), 0.08f + 0.5f, 0.021f);  // hurt since the first entry's step
    EXPECT_FALSE(rig.victim.fighter->IsHurt());
    rig.victim.fighter->Hook(0);
    EXPECT_EQ(rig.victim.fighter->CurrentStateName(), "Hook");

    PushIn(world, first);
    EXPECT_EQ(rig.victim.health->Health(), 90);
}

TEST(BodyCollider, SwitchedOffWhileHurtItAndItsFighterAreNoLongerHurt) {
    TestWorld world;
    HurtRig rig = MakeVictim(world);
    SceneObject& fist = MakeLooseFist(world, "attacker");
    world.Step(kPhysicsFrame);
    PushIn(world, fist);
    ASSERT_TRUE(rig.zone->IsHurt());
    rig.zone->GetObject().SetActive(false);
    // No step runs between off and on, so the half-second delay cannot be what clears the two
    // flags.
    rig.zone->GetObject().SetActive(true);
    EXPECT_FALSE(rig.zone->IsHurt());
    EXPECT_FALSE(rig.victim.fighter->IsHurt());
}

}  // namespace
}  // namespace ff
