/*
 * Runs the opponent AI in a small arena against a player and checks its steering, punch rhythm,
 * knockouts, restarts, level changes and behaviour in frozen time. Each test fills an ArenaSetup
 * with the positions and record values it depends on, builds an AiArena from it, steps the world
 * and observes from outside: the opponent's position, which fist is held, its charge progress and
 * the stars among its children. Knockouts are started by raising the body's hit signal directly.
 * Punch waits and the stun run in real seconds, whereas movement, pulling and the stars' lifetime
 * follow game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/Skin.hpp"
#include "audio/AllocationCounter.hpp"
#include "platform/animation/AnimationDriver.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderViews.hpp"
#include "support/AiArena.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::AiArena;
using test::ArenaSetup;

using test::kFrame;
constexpr float kBodySpeed = 3.0f;  // the template's Body.movingSpeed

// Stores each reported point, so a test can check both how often the stun was announced and where.
struct StunRecorder {
    std::vector<Vec3> points;
    void OnStun(Vec3 p) { points.push_back(p); }
};

// A held fist is recognised by its body being kinematic; a thrown or released one is not.
bool Kinematic(const ShpereFist* fist) {
    return fist->GetObject().GetComponent<PhysicsBody>()->IsKinematic();
}

// The opponent's fist held back by a charge, if any.
ShpereFist* Held(const AiArena& a) {
    if (Kinematic(a.right)) return a.right;
    if (Kinematic(a.left)) return a.left;
    return nullptr;
}

// Counts direct children by name, so the effects of two overlapping knockouts count as 2.
int StarsOver(AiArena& a) {
    int n = 0;
    for (const auto& child : a.enemy->Children())
        n += child->name == "Stars" ? 1 : 0;
    return n;
}

struct SideCase {
    float enemyX;
    float direction;  // of the sideways step: +1, -1 or 0
    const char* what;
};

TEST(ShpereAISteering, StepsSidewaysOnlyWhenBothOfThePlayersFistsLieToOneSide) {
    // The player's fists rest at x = ±0.35.
    const SideCase cases[] = {
        {-1.0f, 1.0f, "both fists on the opponent's +x side"},
        {1.0f, -1.0f, "both on its -x side"},
        {0.0f, 0.0f, "one on each side"},
        {0.35f, 0.0f, "level with the right fist"},
        {-0.35f, 0.0f, "level with the left fist"},
    };
    for (const SideCase& c : cases) {
        ArenaSetup setup;
        setup.enemyAt = {c.enemyX, 0, 2.5f};
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        a.world.Step(kFrame);
        const Vec3 moved = a.EnemyAt() - setup.enemyAt;
        // Towards the player's position one unit past it, at 2.5 × MovingSpeed × the body's speed.
        const Vec3 target{c.direction, 0, 0};
        // From (-1, 0, 2.5) towards (1, 0, 0) the offset is (2, 0, -2.5) with length about 3.2, so
        // x gets 0.62 of the step: about 4.7 units per second.
        const float expected =
            c.direction == 0.0f ? 0.0f : Normalize(target - setup.enemyAt).x * 2.5f * kBodySpeed * kFrame;
        EXPECT_NEAR(moved.x, expected, 1e-5f) << c.what;
        EXPECT_NEAR(moved.z, 0.0f, 1e-6f) << c.what;  // inside the band
    }
}

// The steering input is the distance divided by the edge it crossed, times 1.5. At distance 4 with
// an upper edge of 3 that is -2; in the crossed row -1.875 and +1.25 sum to -0.625.
struct BandCase {
    float distance;
    float minDistance, maxDistance;
    float zSpeed;  // the expected input of the forward steering, summed
    const char* what;
};

TEST(ShpereAISteering, KeepsItsDistanceInsideTheBandFasterTheFartherOut) {
    const BandCase cases[] = {
        {4.0f, 2, 3, 4.0f / 3.0f * -1.5f, "too far: closer"},
        {1.5f, 2, 3, 1.5f / 2.0f * 1.5f, "too near: away"},
        {3.0f, 2, 3, 0.0f, "exactly at the upper edge"},
        {2.0f, 2, 3, 0.0f, "exactly at the lower edge"},
        {2.5f, 3, 2, 2.5f / 2.0f * -1.5f + 2.5f / 3.0f * 1.5f, "edges crossed: both steps"},
    };
    for (const BandCase& c : cases) {
        ArenaSetup setup;
        setup.enemyAt = {0, 0, c.distance};
        setup.config = {{"minDistance", c.minDistance}, {"maxDistance", c.maxDistance}};
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        a.world.Step(kFrame);
        const Vec3 moved = a.EnemyAt() - setup.enemyAt;
        EXPECT_NEAR(moved.z, c.zSpeed * kBodySpeed * kFrame, 1e-5f) << c.what;
        // At x 0 the player's fists lie on either side, so no sideways step mixes into the
        // measurement.
        EXPECT_EQ(moved.x, 0.0f) << c.what;
    }
}

TEST(ShpereAISteering, TheLegsWalkWhileTheOpponentCloses) {
    ArenaSetup setup;
    setup.enemyAt = {0, 0, 6};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    SceneObject* legs = a.Named(*a.enemy, "Legs");
    auto* driver = legs->GetComponent<AnimationDriver>();
    a.world.RunFor(0.3f);
    EXPECT_TRUE(driver->CurrentState().IsName("Walk"));
    EXPECT_LT(driver->GetFloat("SpeedZ"), -1.0f);  // walking towards -z
    // A leg turned away from its identity rotation shows that the animation reaches the nodes and
    // not just the driver's state.
    EXPECT_FALSE(SameRotation(a.Named(*legs, "LegL")->GetNode().LocalRotation(), Quat{}));
}

TEST(ShpereAIPunch, WaitsChargesToADrawnTargetLetsGoAndRecoversInRealSeconds) {
    // A feeble thrust resets the charge but hardly sends the fist out, so it
    // is back in reach whenever the next charge wants it.
    ArenaSetup setup;
    setup.config = {{"attackSpeed", 2}, {"punchForce", 20}, {"minPull", 0.3}, {"maxPull", 0.8}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    std::vector<double> charges, throws;
    std::vector<float> peaks;
    ShpereFist* held = nullptr;
    float progress = 0.0f;
    a.world.Step(kFrame);
    // Read after the first step because the opponent begins its first wait during that frame.
    const double firstFrame = a.world->GetTime().RealNow();
    while (a.world->GetTime().RealNow() < 8.0) {
        a.world.Step(kFrame);
        ShpereFist* now = Held(a);
        // A charge begins when a frame finds a fist held and the one before did not; the reverse
        // marks a throw.
        if (now && !held) charges.push_back(a.world->GetTime().RealNow());
        if (held && !now) {
            throws.push_back(a.world->GetTime().RealNow());
            peaks.push_back(progress);
            EXPECT_EQ(held->ForceChargeProgress(), 0.0f) << "thrown with force";
        }
        // Remembered on each held frame because a throw resets the progress to 0. The peak pushed
        // above is therefore the value from the last frame before the throw.
        if (now) progress = now->ForceChargeProgress();
        held = now;
    }
    ASSERT_GE(throws.size(), 5u);
    // 0.5 / AttackSpeed before the first charge; after each throw 1 / AttackSpeed,
    // a frame to choose again, and 0.5 / AttackSpeed.
    EXPECT_NEAR(charges[0] - firstFrame, 0.25, kFrame + 1e-3);
    // With attackSpeed 2 the gap is 1 / 2 + 0.5 / 2 = 0.75 s, and the upper bound leaves room for
    // the frame spent choosing. Each throw ends a recorded charge, so charges[i] exists for each i
    // here.
    for (size_t i = 1; i < throws.size(); ++i) {
        EXPECT_GE(charges[i] - throws[i - 1], 0.75 - 1e-3) << i;
        EXPECT_LE(charges[i] - throws[i - 1], 0.75 + 2 * kFrame + 1e-3) << i;
    }
    bool drawn = false;
    // Targets are drawn between minPull and maxPull, so the peaks have to stay near that range,
    // and at least one has to differ clearly from the first.
    for (float peak : peaks) {
        EXPECT_GE(peak, 0.3f);
        EXPECT_LE(peak, 0.8f + 0.1f);  // at most one pull step past the target
        drawn = drawn || std::fabs(peak - peaks[0]) > 0.02f;
    }
    EXPECT_TRUE(drawn) << "every charge went to the same target";
}

TEST(ShpereAIPunch, LetsGoWithThePunchForceOfItsRecord) {
    // A thrown fist flies out ahead of its rest point only with thrust.
    for (float force : {0.0f, 900.0f}) {
        ArenaSetup setup;
        // Equal pull limits take the chance out of the charge target, so the two runs differ just
        // in punchForce.
        setup.config = {{"attackSpeed", 2}, {"punchForce", force}, {"minPull", 0.9}, {"maxPull", 0.9}};
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        float farthest = 0.0f;  // ahead of the rest point, towards the player
        for (int i = 0; i < 90; ++i) {
            a.world.Step(kFrame);
            // The opponent faces the player along -z, so rest z minus fist z grows as a fist flies
            // forward. The maximum over both fists spares the test from knowing which one was
            // chosen.
            for (ShpereFist* fist : {a.right, a.left})
                farthest = std::fmax(farthest,
                                     fist->DefPos()->WorldPosition().z - fist->GetNode().WorldPosition().z);
        }
        if (force == 0.0f) {
            EXPECT_LT(farthest, 0.05f);
        } else {
            EXPECT_GT(farthest, 0.5f);
        }
    }
}

// The limit itself already knocks out: against 20, a hit of 19 leaves the charge going while 20
// stops it.
struct HitCase {
    float limit;
    int32_t dmg;
    bool knocksOut;
};

TEST(ShpereAIKnockout, AHeavyHitThrowsTheChargingFistStopsAndShowsStars) {
    const HitCase cases[] = {{20, 19, false}, {20, 20, true}, {20, 45, true}, {1, 1, true}};
    for (const HitCase& c : cases) {
        ArenaSetup setup;
        setup.enemyAt = {0, 0, 8};  // far out: it walks in until it is stopped
        // The weak pull and the high target of 0.9 keep the charge going long enough for the hit
        // to land in the middle of it.
        setup.config = {{"attackSpeed", 2},
                        {"pullForce", 0.3},
                        {"minPull", 0.9},
                        {"maxPull", 0.9},
                        {"knockoutDmgLimit", c.limit},
                        {"knockoutTime", 1.0}};
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        StunRecorder stuns;
        const Connection heard = a.ai->StunHandler.Subscribe(&stuns, &StunRecorder::OnStun);
        ASSERT_TRUE(a.world.RunUntil(
            [&] { return a.Charging() && a.Charging()->ForceChargeProgress() > 0.2f; }, 2.0f));
        ShpereFist* fist = a.Charging();
        const float progress = fist->ForceChargeProgress();

        // Raising the signal directly sets the exact damage without a fist having to connect. The
        // handlers run inside this call, so their effects are checked before the next step.
        a.body->TakeHitHandler.Raise(*a.body, c.dmg, Vec3{});
        if (!c.knocksOut) {
            a.world.Steps(10, kFrame);
            EXPECT_GT(fist->ForceChargeProgress(), progress) << c.dmg << ": the charge goes on";
            EXPECT_TRUE(stuns.points.empty());
            EXPECT_EQ(StarsOver(a), 0);
            continue;
        }
        // Inside the hit: the fist is let go with thrust, the stun has begun.
        EXPECT_FALSE(Kinematic(fist)) << c.dmg;
        EXPECT_EQ(fist->ForceChargeProgress(), 0.0f) << "thrown with force";
        const Vec3 stoppedAt = a.EnemyAt();
        ASSERT_EQ(stuns.points.size(), 1u);
        // The stun reports a screen point, so the opponent's world position is projected through
        // the main camera before comparing.
        const Vec3 screen = Camera::MainWorldToScreen(a.world.GetWorld(), stoppedAt);
        EXPECT_NEAR(Distance(stuns.points[0], screen), 0.0f, 1e-3f);
        ASSERT_EQ(StarsOver(a), 1);
        SceneObject* stars = a.Named(*a.enemy, "Stars");
        EXPECT_NEAR(Distance(stars->GetNode().WorldPosition(), stoppedAt + Vec3{0, 0.75f, 0}), 0.0f, 1e-4f);

        // The checks straddle the 1 s knockout: at 0.95 s it is still out, at 1.05 s the stars are
        // gone and by 1.15 s it has walked.
        a.world.RunFor(0.95f);
        EXPECT_NEAR(Distance(a.EnemyAt(), stoppedAt), 0.0f, 1e-5f) << "stands still while knocked out";
        EXPECT_EQ(a.Charging(), nullptr) << "the punch in progress was cancelled";
        EXPECT_EQ(StarsOver(a), 1);
        a.world.RunFor(0.1f);
        EXPECT_EQ(StarsOver(a), 0) << "stars live knockoutTime seconds";
        a.world.RunFor(0.1f);
        EXPECT_LT(a.EnemyAt().z, stoppedAt.z) << "walks again";
        EXPECT_TRUE(a.world.RunUntil([&] { return a.Charging() != nullptr; }, 1.0f)) << "and punches again";
    }
}

TEST(ShpereAIKnockout, ASecondKnockoutRestartsTheStarsTheEventAndTheFullWait) {
    ArenaSetup setup;
    setup.enemyAt = {0, 0, 8};
    setup.config = {{"knockoutDmgLimit", 10}, {"knockoutTime", 1.0}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    StunRecorder stuns;
    const Connection heard = a.ai->StunHandler.Subscribe(&stuns, &StunRecorder::OnStun);
    a.world.Step(kFrame);
    a.body->TakeHitHandler.Raise(*a.body, 10, Vec3{});
    const Vec3 stoppedAt = a.EnemyAt();
    a.world.RunFor(0.6f);
    // Comes 0.6 s into the first knockout, so the wait now ends at about 1.6 s and not at 1.0 s.
    // The stars are not shared: the first set still goes at 1.0 s, the second at 1.6 s.
    a.body->TakeHitHandler.Raise(*a.body, 12, Vec3{});
    EXPECT_EQ(stuns.points.size(), 2u);
    EXPECT_EQ(StarsOver(a), 2);
    a.world.RunFor(0.95f);  // 1.55 s after the first knockout
    EXPECT_NEAR(Distance(a.EnemyAt(), stoppedAt), 0.0f, 1e-5f) << "still out: the wait began again";
    EXPECT_EQ(StarsOver(a), 1) << "the first stars have gone";
    // At about 1.7 s both the restarted wait and the second stars have run out.
    a.world.RunFor(0.15f);
    EXPECT_LT(a.EnemyAt().z, stoppedAt.z);
    EXPECT_EQ(StarsOver(a), 0);
}

TEST(ShpereAIKnockout, AHitBeforeAnyFistWasChosenThrowsNothingAndStillStuns) {
    ArenaSetup setup;
    setup.aiEnabled = false;  // it has not started: no fist chosen yet
    setup.config = {{"knockoutDmgLimit", 10}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    StunRecorder stuns;
    const Connection heard = a.ai->StunHandler.Subscribe(&stuns, &StunRecorder::OnStun);
    a.world.Step(kFrame);
    const Vec3 rest = a.right->GetNode().WorldPosition();
    // The hit is handled even though the AI is disabled: the stun is announced, the stars appear
    // and it counts as acting, but there is no chosen fist to throw.
    a.body->TakeHitHandler.Raise(*a.body, 30, Vec3{});
    EXPECT_EQ(stuns.points.size(), 1u);
    EXPECT_EQ(StarsOver(a), 1);
    EXPECT_TRUE(a.ai->IsActing());
    a.world.Steps(20, kFrame);
    EXPECT_NEAR(Distance(a.right->GetNode().WorldPosition(), rest), 0.0f, 1e-3f) << "nothing was thrown";
}

// When to switch the opponent off. A negative time means to run until a charge is seen, since that
// moment is not known beforehand.
struct OffOnCase {
    const char* when;
    bool knockedOut;  // switched off while knocked out, else while charging
    float seconds;    // into the frame
};

TEST(ShpereAIOffAndOn, SwitchedOffMidActionItWalksAndPunchesAgainLikeAFreshOne) {
    const OffOnCase cases[] = {
        {"in its start-up wait", false, 0.1f}, {"mid-charge", false, -1.0f}, {"knocked out", true, 0.3f}};
    for (const OffOnCase& c : cases) {
        SCOPED_TRACE(c.when);
        ArenaSetup setup;
        setup.enemyAt = {0, 0, 8};  // far out: a free opponent walks in
        setup.config = {{"attackSpeed", 2}, {"pullForce", 0.3},       {"minPull", 0.9},
                        {"maxPull", 0.9},   {"knockoutDmgLimit", 10}, {"knockoutTime", 5.0}};
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        if (c.seconds < 0.0f) {
            ASSERT_TRUE(a.world.RunUntil([&] { return a.Charging() != nullptr; }, 2.0f));
        } else {
            a.world.RunFor(c.seconds);
        }
        // The knockout lasts 5 s here, so it is far from over when the object goes off. Walking
        // within 0.2 s of the return shows that the old wait was dropped and not resumed.
        if (c.knockedOut) a.body->TakeHitHandler.Raise(*a.body, 10, Vec3{});
        a.world.Step(kFrame);
        a.enemy->SetActive(false);
        a.world.Step(kFrame);
        a.enemy->SetActive(true);
        // Checked before another step, so it shows the state left by switching off and on, not a
        // choice made afterwards.
        EXPECT_FALSE(a.ai->IsActing()) << "nothing runs: it is free to choose";
        const Vec3 back = a.EnemyAt();
        a.world.RunFor(0.2f);
        EXPECT_LT(a.EnemyAt().z, back.z - 0.1f) << "walks in again";
        EXPECT_TRUE(a.ai->IsActing());
        // The start-up wait is 0.5 / 2 = 0.25 s, of which 0.2 s has already been run.
        EXPECT_TRUE(a.world.RunUntil([&] { return Held(a) != nullptr; }, 0.5f)) << "and charges again";
    }
}

TEST(ShpereAITime, FrozenTimeRunsTheRealWaitsButMovesAndPullsNothing) {
    ArenaSetup setup;
    setup.enemyAt = {0, 0, 8};
    setup.config = {{"attackSpeed", 2}, {"knockoutDmgLimit", 10}, {"knockoutTime", 1.0}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    // A scale of 0 makes game time stand still while RunFor still advances real time, which
    // separates the two clocks.
    a.world->GetTime().SetTimeScale(0.0f);
    a.world.RunFor(1.0f);
    EXPECT_EQ(a.EnemyAt().z, 8.0f) << "no move with frame time 0";
    ShpereFist* held = Held(a);
    ASSERT_NE(held, nullptr) << "the real 0.25 s wait ran out and the charge began";
    EXPECT_NEAR(held->ForceChargeProgress(), 0.0f, 1e-5f) << "but pulls nothing";

    a.body->TakeHitHandler.Raise(*a.body, 10, Vec3{});
    EXPECT_EQ(Held(a), nullptr);
    a.world.RunFor(0.9f);
    EXPECT_EQ(Held(a), nullptr) << "knocked out";
    // Together 1.4 s since the hit, enough for the 1 s stun and the 0.25 s wait before the next
    // charge.
    a.world.RunFor(0.5f);  // the stun's 1 s and the next punch's 0.25 s, all real
    EXPECT_NE(Held(a), nullptr);
    EXPECT_EQ(StarsOver(a), 1) << "the stars count game time";
    a.world->GetTime().SetTimeScale(1.0f);
    // The stars' 1 s lifetime starts to count here, as no game time has passed since they
    // appeared.
    a.world.RunFor(1.05f);
    EXPECT_EQ(StarsOver(a), 0);
}

TEST(ShpereAIPunch, ASteeringAndChargingFrameAllocatesNothing) {
    ArenaSetup setup;
    setup.enemyAt = {-1, 0, 6};  // walks in and sideways, legs going
    // Slow movement keeps it walking, and the weak pull towards 0.95 keeps it charging, throughout
    // the counted frames.
    setup.config = {{"attackSpeed", 2}, {"pullForce", 0.2},   {"minPull", 0.95},
                    {"maxPull", 0.95},  {"movingSpeed", 0.2}, {"movingSpeedZ", 0.2}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    ASSERT_TRUE(a.world.RunUntil([&] { return a.Charging() != nullptr; }, 1.0f));
    a.world.Steps(3, kFrame);
    // Created after the setup and the first frames of the charge, so their allocations stay out of
    // the count.
    test::AllocationCounter allocations;
    a.world.Steps(30, kFrame);
    EXPECT_EQ(allocations.Count(), 0u);
    // Confirms that the counted frames really covered a charge and not a wait after a throw.
    EXPECT_NE(a.Charging(), nullptr) << "still charging";
}

TEST(ShpereAISetLevel, TakesTheNewRecordMidPunchAndChoosesAgain) {
    ArenaSetup setup;
    setup.config = {{"attackSpeed", 2}, {"pullForce", 0.3}, {"minPull", 0.9}, {"maxPull", 0.9}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    ASSERT_TRUE(
        a.world.RunUntil([&] { return a.Charging() && a.Charging()->ForceChargeProgress() > 0.2f; }, 2.0f));
    ShpereFist* fist = a.Charging();
    const float progress = fist->ForceChargeProgress();
    const auto skin = a.world.LoadAsset<CharacterSkinConfig>("configs/skins/Jabber");
    ASSERT_TRUE(skin);
    auto next = test::MakeConfig(
        a.world,
        {{"startHealth", 80}, {"attackSpeed", 4}, {"pullForce", 2}, {"skinConfig", "configs/skins/Jabber"}});
    ASSERT_TRUE(next);

    a.ai->SetLevel(next);
    EXPECT_EQ(a.ai->Config(), next);
    EXPECT_FALSE(Kinematic(fist)) << "the held fist is let go ...";
    // A throw with force would have reset the progress to 0, so an unchanged value tells a plain
    // release from a throw.
    EXPECT_EQ(fist->ForceChargeProgress(), progress) << "... without thrust";
    EXPECT_EQ(a.health->StartHealth(), 80);
    EXPECT_EQ(a.health->Health(), 80);
    EXPECT_EQ(a.right->GetObject().GetComponent<MeshView>()->material, skin->FistMaterial());
    EXPECT_EQ(a.Named(*a.enemy, "Head")->GetComponent<MeshView>()->material, skin->HeadMaterial());
    // The stopped punch does not block the next choice: a new one starts at the new tempo.
    a.world.Step(kFrame);
    EXPECT_TRUE(a.ai->IsActing());
    // At attackSpeed 4 the wait before a charge is 0.5 / 4 = 0.125 s, with two frames to spare.
    // The old record's 0.25 s would not fit.
    EXPECT_TRUE(a.world.RunUntil([&] { return Held(a) != nullptr; }, 0.5f / 4 + 2 * kFrame));
}

TEST(ShpereAIRecords, ValuesOutsideTheirRangeStallTheOpponentButBreakNothing) {
    {
        ArenaSetup setup;  // attackSpeed 0: every wait is endless
        setup.config = {{"attackSpeed", 0}};
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        a.world.RunFor(5.0f);
        EXPECT_EQ(Held(a), nullptr) << "never charges";
        // It has chosen a punch and stays in the wait before it, so it still counts as acting.
        EXPECT_TRUE(a.ai->IsActing());
    }
    {
        ArenaSetup setup;  // maxDistance 0: no band to close in to
        setup.enemyAt = {0, 0, 4};
        // The steering divides the distance by these edges, so the checks below make sure that no
        // infinity or NaN reaches the position.
        setup.config = {{"maxDistance", 0}, {"minDistance", 0}};
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        a.world.RunFor(1.0f);
        EXPECT_EQ(a.EnemyAt().z, 4.0f);
        EXPECT_TRUE(std::isfinite(a.EnemyAt().x));
    }
}

}  // namespace
}  // namespace ff
