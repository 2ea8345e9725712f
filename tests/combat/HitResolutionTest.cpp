/*
 * Drives a fist, or a plain body with a tag, into an opponent's body and checks what the contact
 * causes: damage, health loss, events, a spark and a knocked head. A journal subscribed to the
 * body and its health copies values while the events run, so the order inside one hit can be
 * checked afterwards. The fixture builds the scene; its tests then add fists, charge and throw
 * them, and run the world until the journal holds a hit. The table test at the end builds a new
 * world per case and sets the striker's velocity directly, so the recorded speed is exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Head.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/testing/TestWorld.hpp"
#include "support/FightRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::BodyRig;
using test::FistRig;
using test::FistSetup;

using test::kFrame;

// Copied while the hit event runs, because health, spark count and recorded velocity may all have
// moved on by the time the test regains control.
struct HitSeen {
    int32_t dmg = 0;
    Vec3 screenPoint;
    Vec3 recorded;  // the fist's PreviousVelocity at the hit
    int32_t healthAtEvent = 0;
    int sparksAtEvent = 0;
};

// Writes every event of one hit into a journal, in the order they come.
class HitJournal : public Component {
  public:
    std::vector<std::string> lines;
    std::vector<HitSeen> hits;
    // May stay null, and recorded is then zero. It holds a single fist, so with two in play only
    // the one added last is read.
    ShpereFist* fist = nullptr;
    HealthComponent* health = nullptr;
    // Must be set before the first hit: OnTakeHit dereferences it, and health, without a check.
    int* sparks = nullptr;

    void Watch(Body& body, HealthComponent& h) {
        health = &h;
        connections.Add(body.TakeHitHandler.Subscribe(this, &HitJournal::OnTakeHit));
        connections.Add(h.HealthChangeHandler.Subscribe(this, &HitJournal::OnHealth));
        connections.Add(h.deathEvent.AddListener(this, &HitJournal::OnDeathEvent));
        // This event is subscribed through the world rather than through h, so its line carries
        // the name of the object that died.
        connections.Add(
            HealthComponent::DeathHandler.Subscribe(GetWorld(), this, &HitJournal::OnDeathHandler));
    }
    void OnTakeHit(Body&, int32_t dmg, Vec3 screenPoint) {
        lines.push_back("TakeHit " + std::to_string(dmg));
        hits.push_back(
            {dmg, screenPoint, fist ? fist->PreviousVelocity() : Vec3{}, health->Health(), *sparks});
    }
    void OnHealth(int32_t value) { lines.push_back("health " + std::to_string(value)); }
    void OnDeathEvent() { lines.push_back("deathEvent"); }
    void OnDeathHandler(SceneObject& o) { lines.push_back("DeathHandler " + o.name); }
    ConnectionList connections;
};

// The player's fist at the origin's fighter, an opponent's body 2.5 ahead,
// a camera behind and above, and a spark template that notes its spawns.
class HitResolutionTest : public ::testing::Test {
  protected:
    HitResolutionTest() {
        World& w = world.GetWorld();
        // The head's collider goes on layer 15, which is cut off from all 32 layers including
        // itself. No fist can touch the head directly, so its motion comes from the body's hit
        // handling and its own return.
        for (int layer = 0; layer < 32; ++layer)
            w.GetPhysics().SetLayersCollide(15, layer, false);
        SceneObject& cameraObject = w.CreateObject("Camera");
        // The damage test repeats this position, and the body's, to work out the direction towards
        // the camera; change them together.
        cameraObject.GetNode().SetLocalPosition({0, 4, -5});
        cameraObject.GetNode().SetLocalRotation(Quat::Euler({25, 0, 0}));
        cameraObject.AddComponent<Camera>();

        target = test::MakeBody(w, {0, 0, 2.5f});
        // Created inactive and switched on only after its components, gravity, layer and return
        // speed are set, so it does not start half configured.
        SceneObject& headObject = w.CreateObject("Head", target.object, false);
        headObject.GetNode().SetLocalPosition({0, 2, 0});
        auto& headBody = headObject.AddComponent<PhysicsBody>();
        headBody.mass = 0.25f;
        headBody.useGravity = false;
        headObject.AddComponent<SphereCollider>().layer = 15;
        head = &headObject.AddComponent<Head>();
        head->returnSpeed = 30.0f;
        headObject.SetActive(true);
        headPhysics = &headBody;
        target.body->head = head;
        // The lambda reads journal when a spark spawns, not here, so assigning journal further
        // down is early enough as long as no step runs in between. Spark() finds the object by the
        // name given here.
        target.body->particleTemplate = std::make_shared<CodeTemplate>("Spark", [this](SceneObject& o) {
            o.name = "Spark";
            ++sparks;
            journal->lines.push_back("spark");
        });

        journal = &w.CreateObject("Journal").AddComponent<HitJournal>();
        journal->sparks = &sparks;
        journal->Watch(*target.body, *target.health);
    }

    // Each call makes its fist the one the journal reads. The height 1.15 is also the contact
    // height the damage test expects.
    FistRig AddFist(float x) {
        FistSetup setup;
        setup.handsPosition = {x, 1.15f, 0};
        setup.dmgMultiplier = 1.5f;
        FistRig rig = test::MakeFist(world.GetWorld(), setup);
        journal->fist = rig.fist;
        return rig;
    }
    // The first step lets the new fists start before they are pulled. All fists are pulled before
    // each step, so they charge in pace and are released together. Punch only starts the flight,
    // so callers still have to run the world until contact.
    void ChargeAndThrow(std::vector<FistRig*> fists, float force) {
        world.Step(kFrame);
        for (int i = 0; i < 45; ++i) {
            for (FistRig* f : fists)
                f->fist->Pull(1.0f);
            world.Step(kFrame);
        }
        for (FistRig* f : fists)
            f->fist->Punch(force);
    }
    SceneObject* Spark() { return world->FindObject("Spark"); }

    TestWorld world;
    BodyRig target;
    Head* head = nullptr;
    PhysicsBody* headPhysics = nullptr;
    HitJournal* journal = nullptr;
    // Counted up by the spark template and read by the journal through a pointer.
    int sparks = 0;
};

TEST_F(HitResolutionTest, AThrownFistDealsItsRecordedSpeedAsDamage) {
    FistRig rig = AddFist(0.0f);
    ChargeAndThrow({&rig}, 450.0f);
    // Asserted rather than expected, because hits[0] below would be out of range without a hit.
    ASSERT_TRUE(world.RunUntil([&] { return !journal->hits.empty(); }, 1.0f));
    const HitSeen hit = journal->hits[0];

    // Whole part of |velocity × multiplier| from before the impact.
    EXPECT_EQ(hit.dmg, static_cast<int32_t>(hit.recorded.Length()));
    // Keeps the equality above from being satisfied by a feeble throw.
    EXPECT_GE(hit.dmg, 5);
    EXPECT_EQ(hit.healthAtEvent, 100 - hit.dmg);  // health first, then the event
    EXPECT_EQ(target.health->Health(), 100 - hit.dmg);
    EXPECT_EQ(hit.sparksAtEvent, 0);  // the effect comes after the event

    // The effect sits one unit from the contact towards the camera; the
    // contact is the body's front at the fist's height.
    ASSERT_NE(Spark(), nullptr);
    // The direction is taken from the body's origin, not from the contact: (0, 4, -7.5) has length
    // 8.5, giving about (0, 0.47, -0.88). A contact at (0, 1.15, 2.05) thus puts the spark near
    // (0, 1.62, 1.17), and subtracting the direction recovers the contact.
    const Vec3 towardsCamera = Normalize(Vec3{0, 4, -5} - Vec3{0, 0, 2.5f});
    const Vec3 contact = Spark()->GetNode().WorldPosition() - towardsCamera;
    EXPECT_NEAR(contact.x, 0.0f, 0.02f);
    EXPECT_NEAR(contact.y, 1.15f, 0.02f);
    EXPECT_NEAR(contact.z, 2.5f - 0.45f, 0.05f);
    const Vec3 expectedScreen = Camera::MainWorldToScreen(world.GetWorld(), contact);
    EXPECT_NEAR(hit.screenPoint.x, expectedScreen.x, 0.5f);
    EXPECT_NEAR(hit.screenPoint.y, expectedScreen.y, 0.5f);
    EXPECT_NEAR(hit.screenPoint.z, expectedScreen.z, 0.01f);

    // The head is knocked the way the fist flew.
    world.Step(0.02f);
    EXPECT_GT(headPhysics->Velocity().z, 1.0f);
    world.RunFor(2.0f);
    EXPECT_NEAR(head->GetNode().LocalPosition().z, 0.0f, 0.05f);  // and swings back
}

TEST_F(HitResolutionTest, ASecondFistWithinTheProtectionWindowCountsButCostsNoHealth) {
    // Both fists lie 0.3 off the centre, inside the body's 0.45 radius, so both connect. The
    // second still raises its event and spark with its own damage, but health drops by the first
    // hit alone.
    FistRig right = AddFist(0.3f);
    FistRig left = AddFist(-0.3f);
    ChargeAndThrow({&right, &left}, 450.0f);
    ASSERT_TRUE(world.RunUntil([&] { return journal->hits.size() == 2; }, 1.0f));
    EXPECT_EQ(target.health->Health(), 100 - journal->hits[0].dmg);
    EXPECT_EQ(world.Log().Count("Defended"), 1);
    EXPECT_EQ(sparks, 2);
    EXPECT_GE(journal->hits[1].dmg, 1);
}

TEST_F(HitResolutionTest, AKillingHitRaisesHealthDeathAndHitEventsInOrder) {
    // The same throw is checked above to deal at least 5, so 5 health cannot survive it. Clearing
    // the lines leaves only what the hit itself writes.
    target.health->SetStartHealth(5);
    journal->lines.clear();
    FistRig rig = AddFist(0.0f);
    ChargeAndThrow({&rig}, 450.0f);
    ASSERT_TRUE(world.RunUntil([&] { return !journal->hits.empty(); }, 1.0f));
    const std::string hit = "TakeHit " + std::to_string(journal->hits[0].dmg);
    // Comparing the whole list also rules out repeated events. Health is reported as 0, not below,
    // and both death events come before the hit event that caused them.
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{"health 0", "deathEvent", "DeathHandler Enemy", hit, "spark"}));
}

TEST(HitResolution, OnlyTaggedFistsOfALiveBodyFastEnoughDoDamage) {
    struct Case {
        const char* name;
        const char* tag;
        bool withFist;
        bool alive;
        float speed;  // recorded speed at the contact (multiplier 1)
        int32_t dmg;  // 0: no event
        // Kept apart from dmg because a weak hit still moves the head: 0.99 truncates to 0 and
        // raises no event, yet the knock is expected.
        bool knocksHead;
    };
    // 3e9 is beyond the largest int32_t, and converting such a float directly is undefined in C++,
    // so that row expects the clamped maximum.
    const Case cases[] = {
        {"just under one point", "PlayerFist", true, true, 0.99f, 0, true},
        {"one point", "PlayerFist", true, true, 1.0f, 1, true},
        {"9.99 drops the fraction", "PlayerFist", true, true, 9.99f, 9, true},
        {"too fast for an int", "PlayerFist", true, true, 3e9f, 2147483647, true},
        {"own fists", "EnemyFist", true, true, 20.0f, 0, false},
        {"tagged but no fist", "PlayerFist", false, true, 20.0f, 0, false},
        {"dead body", "PlayerFist", true, false, 20.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        for (int layer = 0; layer < 32; ++layer)
            w->GetPhysics().SetLayersCollide(15, layer, false);
        BodyRig body = test::MakeBody(w.GetWorld(), {0, 0, 0});
        SceneObject& headObject = w->CreateObject("Head", body.object, false);
        headObject.GetNode().SetLocalPosition({0, 2, 0});
        auto& headBody = headObject.AddComponent<PhysicsBody>();
        headBody.useGravity = false;
        headObject.AddComponent<SphereCollider>().layer = 15;
        body.body->head = &headObject.AddComponent<Head>();
        headObject.SetActive(true);
        int spawned = 0;
        body.body->particleTemplate =
            std::make_shared<CodeTemplate>("Spark", [&spawned](SceneObject&) { ++spawned; });
        auto& journal = w->CreateObject("Journal").AddComponent<HitJournal>();
        journal.sparks = &spawned;
        journal.Watch(*body.body, *body.health);
        w.Step(0.02f);
        // Called directly, this leaves health untouched, which is why the dead case still expects
        // 100 at the end.
        if (!c.alive) body.body->Death();

        // Moving at the given speed and placed overlapping the capsule: the
        // contact begins in the next step, which records this velocity first.
        SceneObject* striker = nullptr;
        PhysicsBody* strikerBody = nullptr;
        ShpereFist* fist = nullptr;
        if (c.withFist) {
            FistSetup setup;
            // Starts clear of the body, so the step before the move begins no contact.
            setup.handsPosition = {0, 1.0f, -1.5f};
            setup.rest = {0, 0, 0};
            setup.returnSpeed = 0.0f;
            setup.tag = c.tag;
            FistRig rig = test::MakeFist(w.GetWorld(), setup);
            striker = rig.object;
            strikerBody = rig.body;
            fist = rig.fist;
        } else {
            // Carries the right tag but no fist component, to show that the tag alone does not
            // count.
            striker = &w->CreateObject("Stone", nullptr, false);
            striker->tag = c.tag;
            strikerBody = &striker->AddComponent<PhysicsBody>();
            strikerBody->useGravity = false;
            striker->AddComponent<SphereCollider>().radius = 0.3f;
            striker->GetNode().SetLocalPosition({0, 1.0f, -1.5f});
            striker->SetActive(true);
        }
        w.Step(0.02f);
        // For the stone the radii add up to 0.45 + 0.3 = 0.75, so a distance of 0.7 overlaps by
        // 0.05.
        striker->GetNode().SetWorldPosition({0, 1.0f, -0.7f});
        strikerBody->SetVelocity({0, 0, c.speed});
        w.Step(0.02f);
        if (fist) {
            // Near 3e9 neighbouring floats are 256 apart, so there this tolerance demands the
            // exact value.
            EXPECT_NEAR(fist->PreviousVelocity().z, c.speed, 1e-4f);
        }
        w.Step(0.02f);  // the head takes its knock in the next simulation

        EXPECT_EQ(journal.hits.empty() ? 0 : journal.hits[0].dmg, c.dmg);
        EXPECT_EQ(spawned, c.dmg > 0 ? 1 : 0);
        EXPECT_EQ(body.health->Health(), std::max(0, 100 - c.dmg));
        EXPECT_EQ(std::fabs(headBody.Velocity().z) > 1e-4f, c.knocksHead);
    }
}

}  // namespace
}  // namespace ff
