/*
 * Runs the opponent's special attacks in a small simulated arena and checks them from three sides.
 * A counting attack shows how the AI chooses, pauses while an attack runs and resumes through the
 * callback it handed over. The real spin is then driven directly by a fixture whose AI is
 * disabled, so turning, spreading, boosting and the return can be measured against values saved
 * before the attack. The last test drives the cheat that flips the AI's special flag from the
 * keyboard. Time moves only when a test steps the arena's world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/ISpecialAttack.hpp"
#include "ai/Legs.hpp"
#include "ai/SpecialAttackSwitchCheat.hpp"
#include "ai/SpinAttack.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "support/AiArena.hpp"
#include "support/Frame.hpp"

namespace ff {

// A special attack that runs until the test ends it, counting the AI's calls.
class TestSpecialAttack : public Component, public ISpecialAttack {
  public:
    static void Describe(TypeBuilder<TestSpecialAttack>&) {}

    // The callback is kept until the next start replaces it. The attack never ends by itself: a
    // test calls Finish, or the AI calls StopAttack.
    void StartAttack(std::function<void()> done) override {
        ++starts;
        running = true;
        callback = std::move(done);
    }
    void StopAttack() override {
        ++stops;
        Finish();
    }
    // The flag is cleared before the callback runs, so a callback that starts the next attack at
    // once would leave it set. The callback is not cleared, so finishing twice calls it twice, and
    // with none set nothing is called.
    void Finish() {
        running = false;
        if (callback) callback();
    }

    int starts = 0;
    int stops = 0;
    bool running = false;
    std::function<void()> callback;
};
// Registration lets the arena's JSON create the component by its type name. The class stands
// outside the unnamed namespace below.
FF_REGISTER_COMPONENT(TestSpecialAttack)

namespace {

using test::AiArena;
using test::ArenaSetup;

using test::kFrame;

// A fist counts as held while its physics body is kinematic, which the tests read as a punch being
// charged.
bool AnyHeld(const AiArena& a) {
    for (const ShpereFist* fist : {a.right, a.left})
        if (fist->GetObject().GetComponent<PhysicsBody>()->IsKinematic()) return true;
    return false;
}

// The returned setup can still be changed, so each test adds its own tempo, speeds or position
// before building the arena.
ArenaSetup WithTestAttack() {
    ArenaSetup setup;
    setup.extraComponents = Json::array({{{"type", "TestSpecialAttack"}}});
    return setup;
}

TEST(ShpereAISpecial, AboutHalfOfTheChoicesStartTheSpecialAttack) {
    ArenaSetup setup = WithTestAttack();
    // Punches thrown at once (charge target 0) and a quick tempo: many choices.
    setup.config = {{"attackSpeed", 20}, {"minPull", 0}, {"maxPull", 0}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    auto* attack = a.enemy->GetComponent<TestSpecialAttack>();
    int punches = 0;
    bool acting = false;
    for (int i = 0; i < 60 * 30; ++i) {
        // A running special is ended before each step, so it blocks the AI for no more than a
        // frame and the count of choices stays high.
        if (attack->running) attack->Finish();
        a.world.Step(kFrame);
        // Only the change from idle to acting counts, since one punch keeps IsActing true for
        // several frames.
        if (a.ai->IsActing() && !acting) ++punches;
        acting = a.ai->IsActing();
    }
    const int choices = punches + attack->starts;
    // The ratio below means little with few samples. With 200 choices, for instance, the tolerance
    // accepts 80 to 120 specials.
    ASSERT_GT(choices, 150);
    EXPECT_NEAR(static_cast<double>(attack->starts) / choices, 0.5, 0.1);
    // The world's log must hold one entry per start, so the log and the component's own counter
    // have to agree.
    EXPECT_EQ(a.world.Log().Count("StartAttack"), attack->starts);
}

TEST(ShpereAISpecial, WhileTheAttackRunsTheOpponentNeitherSteersNorPunchesUntilItsCallback) {
    ArenaSetup setup = WithTestAttack();
    setup.enemyAt = {-1, 0, 8};  // off to the side and far out: it steps and closes in, slowly
    setup.config = {{"attackSpeed", 2}, {"movingSpeed", 0.05}, {"movingSpeedZ", 0.05}};
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    auto* attack = a.enemy->GetComponent<TestSpecialAttack>();
    // The AI may throw punches first, so the test waits for the first time its choice falls on the
    // special.
    ASSERT_TRUE(a.world.RunUntil([&] { return attack->starts == 1; }, 10.0f));
    EXPECT_TRUE(a.ai->IsPaused());
    const Vec3 pausedAt = a.EnemyAt();
    a.world.RunFor(0.5f);  // let a punch from before the attack run out
    // Read before the long wait and checked after it, so a fist already held at the start of the
    // quiet stretch also fails the test.
    const bool heldBefore = AnyHeld(a);
    a.world.RunFor(2.0f);
    EXPECT_EQ(attack->starts, 1) << "no new choice";
    EXPECT_NEAR(Distance(a.EnemyAt(), pausedAt), 0.0f, 1e-6f) << "no steering";
    EXPECT_FALSE(heldBefore || AnyHeld(a)) << "no charge";

    // Finish runs the AI's callback directly, so the pause must be over before the world takes
    // another step.
    attack->Finish();
    EXPECT_FALSE(a.ai->IsPaused());
    a.world.Step(kFrame);
    // Either choice is acceptable here, because the AI may pick a second special or a punch.
    EXPECT_TRUE(attack->starts == 2 || a.ai->IsActing()) << "it chooses again in the next frame";
    EXPECT_GT(Distance(a.EnemyAt(), pausedAt), 0.0f) << "and steers again";
}

TEST(ShpereAISpecial, BecomingInactiveStopsTheAttackWhetherOrNotOneRuns) {
    for (bool running : {true, false}) {
        ArenaSetup setup = WithTestAttack();
        AiArena a(setup);
        ASSERT_TRUE(a.loaded) << a.FirstLogLine();
        auto* attack = a.enemy->GetComponent<TestSpecialAttack>();
        if (running) {
            ASSERT_TRUE(a.world.RunUntil([&] { return attack->starts == 1; }, 5.0f));
        } else {
            // One step gives the AI the chance to choose. If it chose the special, ending it here
            // leaves stops at 0, so the single stop expected below can only come from disabling
            // the AI.
            a.world.Step(kFrame);
            if (attack->running) attack->Finish();  // its first choice was the special
        }
        a.ai->SetEnabled(false);
        EXPECT_EQ(attack->stops, 1) << running;
        // With an attack running, StopAttack reaches the AI's callback through Finish, which has
        // to lift the pause even though the AI is being disabled.
        EXPECT_FALSE(a.ai->IsPaused()) << running;
    }
}

// The spin on an opponent whose AI has started but does not choose by itself
// (disabled), so the test starts and stops every attack.
class SpinTest : public ::testing::Test {
  protected:
    // Builds a fresh arena with the enemy at z = 4 and saves the resting values that ExpectInOrder
    // compares with. It can be called again within a test: the old arena is destroyed and all
    // pointers into it are fetched anew.
    void Build(float timeAttack, float speed = 360.0f) {
        ArenaSetup setup;
        setup.enemyAt = {0, 0, 4};
        setup.aiEnabled = false;
        setup.extraComponents = Json::array({{{"type", "SpinAttack"},
                                              {"timeAttack", timeAttack},
                                              {"speed", speed},
                                              {"dmgMultiplier", 2},
                                              {"disablableComponent", "#enemy.legs:Legs"},
                                              {"rightHandPoint", "#enemy.rightDefPos"},
                                              {"leftHandPoint", "#enemy.leftDefPos"}}});
        arena = std::make_unique<AiArena>(setup);
        ASSERT_TRUE(arena->loaded) << arena->FirstLogLine();
        spin = arena->enemy->GetComponent<SpinAttack>();
        legs = arena->Named(*arena->enemy, "Legs")->GetComponent<Legs>();
        rightRest = &arena->Named(*arena->enemy, "RightRest")->GetNode();
        leftRest = &arena->Named(*arena->enemy, "LeftRest")->GetNode();
        arena->world.Step(kFrame);
        arena->ai->SetLevel(arena->ai->Config());  // starts it: it knows where the player is
        // The baselines are read after the first step and SetLevel, so whatever those change is
        // part of the resting state and not blamed on the attack.
        facing = arena->enemy->GetNode().WorldRotation();
        rightAt = rightRest->LocalPosition();
        leftAt = leftRest->LocalPosition();
    }
    void Start() {
        spin->StartAttack([this] { ++callbacks; });
    }
    // Everything the attack changes is back as it was.
    void ExpectInOrder(const std::string& when) {
        EXPECT_EQ(arena->enemy->GetNode().WorldRotation(), facing) << when;
        EXPECT_EQ(rightRest->LocalPosition(), rightAt) << when;
        EXPECT_EQ(leftRest->LocalPosition(), leftAt) << when;
        EXPECT_TRUE(legs->IsEnabled()) << when;
    }
    // Gives the angle in degrees between the saved and the present forward direction. A whole turn
    // therefore reads as about 0, although the rotation comparison in ExpectInOrder can still tell
    // the two apart.
    float Turned() const {
        return Angle(facing * Vec3{0, 0, 1}, arena->enemy->GetNode().WorldRotation() * Vec3{0, 0, 1});
    }

    // The arena owns everything the raw pointers below refer to, so they are valid only until the
    // next Build.
    std::unique_ptr<AiArena> arena;
    SpinAttack* spin = nullptr;
    Legs* legs = nullptr;
    Node* rightRest = nullptr;
    Node* leftRest = nullptr;
    Quat facing;
    Vec3 rightAt, leftAt;
    int callbacks = 0;
};

TEST_F(SpinTest, WhirlsAtThePlayerWithSpreadBoostedFistsThenPutsEverythingBack) {
    Build(0.5f);
    const float multiplier = arena->right->dmgMultiplier;
    Start();
    // Inside StartAttack: no callback yet, and the first turn step is made.
    EXPECT_EQ(callbacks, 0);
    EXPECT_NEAR(Turned(), 360.0f * kFrame, 0.01f);
    // The rest points move one unit outwards, right by +1 and left by -1 on x, and do so within
    // StartAttack itself.
    EXPECT_EQ(rightRest->LocalPosition(), (rightAt + Vec3{1, 0, 0}));
    EXPECT_EQ(leftRest->LocalPosition(), (leftAt + Vec3{-1, 0, 0}));
    EXPECT_FALSE(legs->IsEnabled());
    EXPECT_FLOAT_EQ(arena->right->dmgMultiplier, multiplier * 2);
    EXPECT_FLOAT_EQ(arena->left->dmgMultiplier, multiplier * 2);

    const float z = arena->EnemyAt().z;
    arena->world.RunFor(0.25f);
    EXPECT_LT(arena->EnemyAt().z, z - 0.2f) << "runs at the player";
    EXPECT_EQ(callbacks, 0);
    // Now 0.55 s have passed, just beyond the 0.5 s spin phase, so legs and damage are back to
    // normal while the return is still running.
    arena->world.RunFor(0.3f);
    EXPECT_TRUE(legs->IsEnabled()) << "on again when the spin phase ends";
    EXPECT_FLOAT_EQ(arena->right->dmgMultiplier, multiplier) << "the boost lasts timeAttack";
    // The return takes a second, so the callback is due about 1.5 s after the start. Waiting from
    // 0.55 s for up to 1.1 s covers that with some margin.
    EXPECT_TRUE(arena->world.RunUntil([&] { return callbacks > 0; }, 1.1f));
    EXPECT_EQ(callbacks, 1);
    ExpectInOrder("after the return");
    for (ShpereFist* fist : {arena->right, arena->left})
        EXPECT_NEAR(Distance(fist->GetNode().WorldPosition(), fist->DefPos()->WorldPosition()), 0.0f, 1e-4f);
}

TEST_F(SpinTest, AtSpeedZeroItDoesNotTurnButStillRunsInSpreadAndBoostedAndSkipsTheReturn) {
    Build(0.5f, 0.0f);
    const float multiplier = arena->right->dmgMultiplier;
    const float z = arena->EnemyAt().z;
    Start();
    EXPECT_EQ(rightRest->LocalPosition(), (rightAt + Vec3{1, 0, 0}));
    EXPECT_FLOAT_EQ(arena->left->dmgMultiplier, multiplier * 2);
    arena->world.RunFor(0.45f);
    EXPECT_EQ(Turned(), 0.0f);
    EXPECT_LT(arena->EnemyAt().z, z - 0.5f);
    EXPECT_EQ(callbacks, 0);
    // Facing unchanged: the attack ends with its spin phase, without turning back.
    EXPECT_TRUE(arena->world.RunUntil([&] { return callbacks > 0; }, 0.05f + 2 * kFrame));
    ExpectInOrder("after a spin at speed 0");
}

// A whole turn ends on the facing it started from but on the negated
// quaternion, which does not count as the same rotation: the return phase
// still runs its full second and the fists glide back.
TEST_F(SpinTest, ASpinEndingOnAWholeTurnStillGlidesBack) {
    // 720° per second for 0.5 s makes exactly 360°.
    Build(0.5f, 720.0f);
    Start();
    // The legs are switched on again when the spin phase ends, which makes them the visible mark
    // of that moment.
    ASSERT_TRUE(arena->world.RunUntil([&] { return legs->IsEnabled(); }, 1.0f));
    ASSERT_LT(Turned(), 0.05f) << "the spin phase ended a whole turn on";
    EXPECT_EQ(callbacks, 0);
    arena->world.RunFor(0.5f);
    EXPECT_EQ(callbacks, 0) << "still in the return phase";
    const float gap = Distance(rightRest->LocalPosition(), rightAt);
    EXPECT_GT(gap, 0.0f);
    // The points started one unit out. Less than 0.1 left at half time means the glide is faster
    // at first than an even one, which would have 0.5 left.
    EXPECT_LT(gap, 0.1f) << "the rest points glide back";
    EXPECT_TRUE(arena->world.RunUntil([&] { return callbacks > 0; }, 0.6f));
    ExpectInOrder("after the return");
}

// One moment for calling StopAttack, with the total number of callbacks expected by then,
// including one from an attack that already ended by itself.
struct StopCase {
    const char* when;
    float seconds;  // into the attack; below 0: no attack at all
    int callbacks;  // after StopAttack
};

TEST_F(SpinTest, StopAttackAtAnyPointPutsTheOpponentBackInOrder) {
    const StopCase cases[] = {
        {"before any attack", -1.0f, 0},
        {"in the spin", 0.2f, 1},
        {"in the return", 0.6f, 1},
        {"after the end", 2.0f, 2},  // the kept callback runs again
    };
    for (const StopCase& c : cases) {
        // Reset for each case, because the fixture and its counter live through the whole loop
        // while Build replaces the arena.
        callbacks = 0;
        Build(0.5f, 380.0f);  // 0.5 s at 380°/s ends well away from the start facing
        // With no attack started, the legs and one fist are put out of order by hand, so the
        // checks below prove that StopAttack restores them itself.
        if (c.seconds < 0.0f) {
            legs->SetEnabled(false);
            arena->right->GetNode().SetWorldPosition(arena->right->GetNode().WorldPosition() +
                                                     Vec3{0, 0.5f, 0});
        } else {
            Start();
            arena->world.RunFor(c.seconds);
            // The exact comparison holds because the field was set from the same literal. At 0.6 s
            // the return is 0.1 s old, and the spin had ended at 190°, which is 170° from the
            // start by the shorter way.
            if (c.seconds == 0.6f) {
                ASSERT_GT(Turned(), 1.0f) << "still turning back";
            }
        }
        spin->StopAttack();
        ExpectInOrder(c.when);
        EXPECT_EQ(callbacks, c.callbacks) << c.when;
        for (ShpereFist* fist : {arena->right, arena->left})
            EXPECT_NEAR(Distance(fist->GetNode().WorldPosition(), fist->DefPos()->WorldPosition()), 0.0f,
                        1e-5f)
                << c.when;
        // 1.5 s is as long as a full spin and return, so any phase left running would show as a
        // turn or another callback.
        arena->world.RunFor(1.5f);
        EXPECT_EQ(arena->enemy->GetNode().WorldRotation(), facing) << c.when << ": nothing turns on";
        EXPECT_EQ(callbacks, c.callbacks) << c.when;
    }
}

TEST_F(SpinTest, SwitchedOffMidSpinTheOpponentComesBackInOrderWithItsFistsUnboosted) {
    Build(0.5f);
    const float multiplier = arena->right->dmgMultiplier;
    Start();
    arena->world.RunFor(0.2f);
    ASSERT_FLOAT_EQ(arena->left->dmgMultiplier, multiplier * 2);
    // No step lies between the two calls, so switching off has to end the attack and restore
    // everything without waiting for a frame.
    arena->enemy->SetActive(false);
    arena->enemy->SetActive(true);
    ExpectInOrder("switched on again");
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(arena->ai->IsPaused());
    EXPECT_FLOAT_EQ(arena->right->dmgMultiplier, multiplier);
    EXPECT_FLOAT_EQ(arena->left->dmgMultiplier, multiplier);
    // Longer than the 0.3 s the spin had left, so a spin that resumed on activation would be
    // noticed.
    arena->world.RunFor(1.0f);
    ExpectInOrder("and nothing of the spin goes on");
    EXPECT_FLOAT_EQ(arena->left->dmgMultiplier, multiplier);
}

TEST_F(SpinTest, ASpinOfNoLengthStillCallsBackOnlyAfterStartAttackReturned) {
    Build(0.0f);
    Start();
    // A zero duration must not call back from inside StartAttack, where the caller has not yet got
    // control back. One step later the callback has come and no return phase followed.
    EXPECT_EQ(callbacks, 0);
    arena->world.Step(kFrame);
    EXPECT_EQ(callbacks, 1);
    ExpectInOrder("after the empty spin");
}

TEST(SpinAttack, StoppedBeforeItsFirstFrameKeepsTheFacingItHas) {
    // Before its first frame there is no facing saved to return to.
    ArenaSetup setup;
    setup.extraComponents = Json::array({{{"type", "SpinAttack"}, {"timeAttack", 1}}});
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    const Quat loaded = a.enemy->GetNode().WorldRotation();
    // No StartAttack came before this, so there is also no callback to run.
    a.enemy->GetComponent<SpinAttack>()->StopAttack();
    EXPECT_EQ(a.enemy->GetNode().WorldRotation(), loaded);
}

TEST(SpecialAttackSwitchCheat, WithCheatsOnItsKeyFlipsTheSpecialFlagOncePerPress) {
    ArenaSetup setup;
    setup.extraComponents = Json::array({{{"type", "SpecialAttackSwitchCheat"}, {"key", "K"}}});
    AiArena a(setup);
    ASSERT_TRUE(a.loaded) << a.FirstLogLine();
    a.world.Step(kFrame);
    EXPECT_FALSE(a.ai->SpecialFlag());
    a.world.KeyDown(Key::K);
    a.world.Step(kFrame);
    EXPECT_FALSE(a.ai->SpecialFlag()) << "a played game has no cheats";
    // K is released and a frame passes before cheats go on, so the next KeyDown counts as a new
    // press and not as the old one still held.
    a.world.KeyUp(Key::K);
    a.world.Step(kFrame);

    a.world->SetCheatsEnabled(true);
    a.world.KeyDown(Key::K);
    a.world.Steps(5, kFrame);  // held: flipped once
    EXPECT_TRUE(a.ai->SpecialFlag());
    a.world.KeyUp(Key::K);
    a.world.Step(kFrame);
    a.world.KeyDown(Key::K);
    a.world.Step(kFrame);
    EXPECT_FALSE(a.ai->SpecialFlag()) << "a second press flips it back";
    a.world.KeyDown(Key::J);
    a.world.Step(kFrame);
    EXPECT_FALSE(a.ai->SpecialFlag()) << "another key does nothing";
}

}  // namespace
}  // namespace ff
