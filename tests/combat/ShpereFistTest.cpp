#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestWorld.hpp"
#include "support/FightRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::FistRig;
using test::FistSetup;
using test::MakeFist;

using test::kFrame;

// Counts the fist's events.
class FistEvents : public Component {
  public:
    int punches = 0;
    std::vector<bool> boosts;
    void OnPunch() { ++punches; }
    void OnBoost(bool on) { boosts.push_back(on); }
    void Watch(ShpereFist& fist) {
        punchConnection = fist.PunchHandler.Subscribe(this, &FistEvents::OnPunch);
        boostConnection = fist.BoosterHandler.Subscribe(this, &FistEvents::OnBoost);
    }
    Connection punchConnection, boostConnection;
};

class ShpereFistTest : public ::testing::Test {
  protected:
    void Build(const FistSetup& setup = {}) {
        rig = MakeFist(world->GetWorld(), setup);
        events = &world->GetWorld().CreateObject("Events").AddComponent<FistEvents>();
        events->Watch(*rig.fist);
        world->Step(0.02f);  // before the first frame (rest distance, body, parent), and one step
    }
    // Pulls once per frame until the fist rests at its pre-punch point.
    void PullFully(float force = 1.0f) {
        for (int i = 0; i < 120 && rig.fist->ForceChargeProgress() < 1.0f; ++i) {
            rig.fist->Pull(force);
            world->Step(kFrame);
        }
    }
    Vec3 Local() const { return rig.object->GetNode().LocalPosition(); }

    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    FistRig rig;
    FistEvents* events = nullptr;
};

TEST_F(ShpereFistTest, PullChargesTowardsThePrePunchPointAndPunchThrowsAlongTheParentsForward) {
    FistSetup setup;
    setup.handsPosition = {1, 1, 2};
    Build(setup);
    rig.hands->GetNode().SetLocalRotation(Quat::Euler({0, 90, 0}));

    // At the rest point the pull runs at full speed: 3 × force × frame time.
    const float dt = world->GetWorld().GetTime().FrameTime();
    rig.fist->Pull(1.0f);
    EXPECT_TRUE(rig.body->IsKinematic());
    EXPECT_FLOAT_EQ(rig.fist->PullingSpeed(), 1.0f);
    EXPECT_NEAR(Local().z, 0.7f - 3.0f * dt, 1e-5f);
    EXPECT_NEAR(rig.fist->ForceChargeProgress(), 3.0f * dt / 0.55f, 1e-4f);

    // Farther back it slows (0.1 ÷ dz) and never overshoots.
    float lastCharge = rig.fist->ForceChargeProgress();
    PullFully();
    EXPECT_GT(rig.fist->ForceChargeProgress(), lastCharge);
    EXPECT_FLOAT_EQ(rig.fist->ForceChargeProgress(), 1.0f);
    EXPECT_NEAR(Local().z, 0.15f, 1e-5f);
    EXPECT_GT(rig.fist->PullingSpeed(), 0.1f / 0.55f);  // from where the last pull started
    EXPECT_LT(rig.fist->PullingSpeed(), 0.1f / 0.5f);
    world->Step(0.02f);  // a held fist stays put
    EXPECT_NEAR(Local().z, 0.15f, 1e-5f);
    EXPECT_NEAR(rig.fist->DistanceToParent(), 0.15f, 1e-5f);

    // Force: 450 × (rest distance 0.7 ÷ distance 0.15) × charge 1, along the
    // parent's +z (world +x here), so Δv = 2100 × 0.02 in the next step, on
    // top of the spring's small push.
    rig.fist->Punch(450.0f);
    EXPECT_EQ(events->punches, 1);
    EXPECT_FALSE(rig.body->IsKinematic());
    EXPECT_EQ(rig.fist->ForceChargeProgress(), 0.0f);
    world->Step(0.02f);
    const Vec3 v = rig.body->Velocity();
    EXPECT_NEAR(v.x, 42.0f + 0.55f * 10.0f * 0.02f * 0.9f, 0.05f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
}

TEST_F(ShpereFistTest, RefusedOrEmptyPunchesStillRaiseTheEvent) {
    struct Case {
        const char* name;
        std::function<void(FistRig&)> before;
        float force;
        bool staysHeld;
    };
    const Case cases[] = {
        {"Punch(0) frees without force", [](FistRig&) {}, 0.0f, false},
        {"blocked", [](FistRig& r) { r.fist->Block(); }, 450.0f, true},
        {"disabled", [](FistRig& r) { r.fist->SetEnabled(false); }, 450.0f, true},
        {"too far from its fighter", [](FistRig& r) { r.fist->maxDistanceForPunch = 0.1f; }, 450.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<TestWorld>();
        Build();
        for (int i = 0; i < 6; ++i) {
            rig.fist->Pull(1.0f);
            world->Step(kFrame);
        }
        const float charge = rig.fist->ForceChargeProgress();
        const Vec3 held = Local();
        ASSERT_GT(charge, 0.0f);
        c.before(rig);
        rig.fist->Punch(c.force);
        EXPECT_EQ(events->punches, 1);
        EXPECT_EQ(rig.body->IsKinematic(), c.staysHeld);
        EXPECT_EQ(rig.fist->ForceChargeProgress(), charge);
        world->Step(0.02f);
        if (c.staysHeld) {
            EXPECT_EQ(Local(), held);
        } else {
            // Only the spring acts: a slow drift back to the rest point.
            EXPECT_GT(rig.body->Velocity().z, 0.0f);
            EXPECT_LT(rig.body->Velocity().z, 0.2f);
        }
    }
}

TEST_F(ShpereFistTest, PullIsIgnoredWhileTheFistIsMoreThanAFifthAheadOfItsRest) {
    for (const float ahead : {0.25f, 0.2f}) {
        SCOPED_TRACE(ahead);
        world = std::make_unique<TestWorld>();
        Build();
        rig.object->GetNode().SetLocalPosition({0, 0, 0.7f + ahead});
        rig.fist->Pull(1.0f);
        EXPECT_EQ(rig.body->IsKinematic(), ahead <= 0.2f);
        EXPECT_EQ(Local().z < 0.7f + ahead, ahead <= 0.2f);
    }
}

TEST_F(ShpereFistTest, ChargeWithoutADistanceToPullAndPullsThatLoseGround) {
    FistSetup same;
    same.prePunch = same.rest;
    Build(same);
    rig.fist->Pull(1.0f);
    EXPECT_FLOAT_EQ(rig.fist->ForceChargeProgress(), 0.01f);

    // Off to the side, farther from the pre-punch point than the rest point
    // is: the charge is negative, the punch adds no force but resets it.
    world = std::make_unique<TestWorld>();
    Build();
    rig.object->GetNode().SetLocalPosition({0.8f, 0, 0.7f});
    world->Step(0.02f);  // measures its distance there
    rig.fist->Pull(1.0f);
    EXPECT_LT(rig.fist->ForceChargeProgress(), 0.0f);
    rig.fist->Punch(450.0f);
    EXPECT_EQ(rig.fist->ForceChargeProgress(), 0.0f);
    world->Step(0.02f);
    EXPECT_LT(rig.body->Velocity().Length(), 0.2f);  // the spring alone
}

TEST_F(ShpereFistTest, RecordedVelocityCarriesTheMultiplierAndOverlappingBoosts) {
    FistSetup setup;
    setup.returnSpeed = 0.0f;
    setup.dmgMultiplier = 1.5f;
    Build(setup);
    rig.fist->BoostDamage(2.0f, 0.5f);
    rig.fist->BoostDamage(3.0f, 0.2f);
    EXPECT_FLOAT_EQ(rig.fist->dmgMultiplier, 9.0f);
    rig.body->SetVelocity({0, 0, 2});
    world->Step(0.02f);
    // Taken before the step's damping: 2 × 1.5 × 6.
    EXPECT_NEAR(rig.fist->PreviousVelocity().z, 18.0f, 1e-4f);
    EXPECT_EQ(events->boosts, (std::vector<bool>{true, true}));

    world->RunFor(0.25f);
    EXPECT_FLOAT_EQ(rig.fist->dmgMultiplier, 3.0f);
    rig.fist->SetDmgMultiplier(4.0f);  // divided by the running boost when it ends
    world->RunFor(0.3f);
    EXPECT_FLOAT_EQ(rig.fist->dmgMultiplier, 2.0f);
    EXPECT_EQ(events->boosts, (std::vector<bool>{true, true, false, false}));
}

TEST_F(ShpereFistTest, ABoostCutShortBySwitchingTheFistOffOrDestroyingItDividesItsFactorBack) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off and on");
        world = std::make_unique<TestWorld>();
        FistSetup setup;
        setup.dmgMultiplier = 1.5f;
        Build(setup);
        rig.fist->BoostDamage(2.0f, 0.5f);
        world->RunFor(0.2f);
        ASSERT_FLOAT_EQ(rig.fist->dmgMultiplier, 3.0f);
        if (destroy) {
            (*world)->Destroy(*rig.object);
            world->Step(kFrame);
            EXPECT_EQ(events->boosts, (std::vector<bool>{true, false}));
            continue;
        }
        rig.object->SetActive(false);
        rig.object->SetActive(true);
        EXPECT_FLOAT_EQ(rig.fist->dmgMultiplier, 1.5f);
        EXPECT_EQ(events->boosts, (std::vector<bool>{true, false}));
        world->RunFor(0.5f);
        EXPECT_FLOAT_EQ(rig.fist->dmgMultiplier, 1.5f) << "divided once";
        rig.fist->BoostDamage(2.0f, 0.1f);  // and boosts as a fresh fist does
        EXPECT_FLOAT_EQ(rig.fist->dmgMultiplier, 3.0f);
        world->RunFor(0.15f);
        EXPECT_FLOAT_EQ(rig.fist->dmgMultiplier, 1.5f);
    }
}

TEST_F(ShpereFistTest, AHarmlessFistRecordsNoVelocity) {
    FistSetup setup;
    setup.dmgMultiplier = 0.0f;
    Build(setup);
    rig.body->SetVelocity({0, 0, 30});
    world->Step(0.02f);
    EXPECT_EQ(rig.fist->PreviousVelocity().Length(), 0.0f);
}

}  // namespace
}  // namespace ff
