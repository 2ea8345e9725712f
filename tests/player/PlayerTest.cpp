/*
 * Exercises the player's upgrades, reset, stun and fight switching, and a separate walking
 * component, against a simulated world stepped by hand. Build assembles the scene and steps one
 * frame, during which stored levels are turned into health, speed and force values. A test that
 * needs stored levels therefore writes them before Build. After that, tests act through the
 * player's own calls or by raising a hit on the body, then read the results from the neighbouring
 * parts: health, fists, touch control, log and recorded stun points.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ProgressKeys.hpp"
#include "platform/render/Camera.hpp"
#include "platform/testing/TestWorld.hpp"
#include "player/HandsButton.hpp"
#include "player/Player.hpp"
#include "player/UpgradeTable.hpp"
#include "player/Walking.hpp"
#include "support/FightRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::FistRig;

using test::kFrame;

// Records the point of each stun it is told about, so the size of points doubles as a stun
// counter. It is a component because Build subscribes it to the player's handler like any scene
// listener, and the returned connection is kept beside the data it feeds.
class StunEvents : public Component {
  public:
    std::vector<Vec3> points;
    void OnStun(Vec3 p) { points.push_back(p); }
    Connection connection;
};

// The player's fighter wired as a scene would: body with health, two fists,
// the touch control, the stars, and the shipped upgrade table.
class PlayerTest : public ::testing::Test {
  protected:
    // Called by the tests themselves instead of from SetUp, so that they can fill the store first.
    // It stays a void method because the ASSERT macros return without a value.
    void Build() {
        World& w = world->GetWorld();
        table = world->LoadAsset<UpgradeTable>("configs/UpgradeTable");
        ASSERT_TRUE(table);
        // The upgrade test reads rows up to index 5, so six rows are the minimum.
        ASSERT_GE(table->Levels().size(), 6u);
        // The position is deliberately off the origin: the stun test derives both the screen point
        // and the place of the stars from it.
        body = test::MakeBody(w, {1, 0, -2});
        body.object->tag = "Player";
        test::FistSetup right;
        right.parent = body.object;
        right.handsPosition = {0.4f, 1.15f, 0};
        rightHand = test::MakeFist(w, right);
        // Copying the right setup keeps the parent and any other setting equal; only the rest
        // position is mirrored in x.
        test::FistSetup left = right;
        left.handsPosition = {-0.4f, 1.15f, 0};
        leftHand = test::MakeFist(w, left);
        button = &w.CreateObject("PunchArea").AddComponent<HandsButton>();
        fightUi = &w.CreateObject("FightUi").AddComponent<Camera>();  // any component will do
        // It starts disabled so that StartFight has a visible effect on it.
        fightUi->SetEnabled(false);

        player = &body.object->AddComponent<Player>();
        // A limit between two whole numbers separates integer damage cleanly: 10 stays below it
        // and 11 passes it.
        player->knockoutDmgLimit = 10.5f;
        player->knockoutTime = 2.0f;
        player->healthComponent = body.health;
        player->upgradeTable = table;
        player->body = body.body;
        player->leftHand = leftHand.fist;
        player->rightHand = rightHand.fist;
        player->handsButton = button;
        player->starsTemplate =
            std::make_shared<CodeTemplate>("Stars", [](SceneObject& o) { o.name = "Stars"; });
        player->switchableComponents = {fightUi};
        events = &w.CreateObject("Events").AddComponent<StunEvents>();
        events->connection = player->StunHandler.Subscribe(events, &StunEvents::OnStun);
        world->Step(kFrame);  // the reset runs before the player's first frame
    }
    const UpgradeLevel& Row(size_t i) const { return table->Levels()[i]; }
    // Raises the body's hit event directly, without any fist having to land. The stun test expects
    // the reported point to be the projected position of the body, not the point passed here.
    void Hit(int32_t dmg) { body.body->TakeHitHandler.Raise(*body.body, dmg, {100, 200, 3}); }

    // Held by pointer so that a test can replace the whole world inside a loop. The raw pointers
    // and rigs below belong to the world Build last ran in, so Build must run again after a
    // replacement before any of them is used.
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    std::shared_ptr<const UpgradeTable> table;
    test::BodyRig body;
    FistRig rightHand;
    FistRig leftHand;
    HandsButton* button = nullptr;
    Component* fightUi = nullptr;
    Player* player = nullptr;
    StunEvents* events = nullptr;
};

// The three levels are independent. In the second case health reads row 2, speed row 0 and force
// row 1, so a value taken from another upgrade's row shows up wherever those rows differ. Pull
// force goes with speed, while punch force and the damage multiplier go with force.
TEST_F(PlayerTest, EachUpgradeKindTakesItsValuesFromItsOwnRow) {
    struct Case {
        int32_t health, speed, force;  // stored; -1: absent
    };
    for (const Case c : {Case{-1, -1, -1}, Case{2, 0, 1}, Case{5, 3, 4}}) {
        SCOPED_TRACE(testing::Message() << c.health << " " << c.speed << " " << c.force);
        world = std::make_unique<TestWorld>();  // a fresh one: worlds never move
        // A level of -1 is not written at all, which leaves the key absent; the expectations below
        // map it to row 0 through max(-1, 0).
        if (c.health >= 0) world->Store().SetInt(ProgressKeys::HealthLevel, c.health);
        if (c.speed >= 0) world->Store().SetInt(ProgressKeys::SpeedLevel, c.speed);
        if (c.force >= 0) world->Store().SetInt(ProgressKeys::ForceLevel, c.force);
        Build();
        const UpgradeLevel& health = Row(static_cast<size_t>(std::max(c.health, 0)));
        const UpgradeLevel& speed = Row(static_cast<size_t>(std::max(c.speed, 0)));
        const UpgradeLevel& force = Row(static_cast<size_t>(std::max(c.force, 0)));
        EXPECT_EQ(body.health->StartHealth(), health.MaxHealth);
        EXPECT_EQ(body.health->Health(), health.MaxHealth);
        EXPECT_FLOAT_EQ(body.body->movingSpeed, speed.MovingSpeed);
        EXPECT_FLOAT_EQ(button->PullForce(), speed.PullForce);
        EXPECT_FLOAT_EQ(button->PunchForce(), force.PunchForce);
        EXPECT_FLOAT_EQ(leftHand.fist->dmgMultiplier, force.DmgMultiplier);
        EXPECT_FLOAT_EQ(rightHand.fist->dmgMultiplier, force.DmgMultiplier);
        // An absent level is an ordinary start, not an error, so nothing may be logged for it.
        EXPECT_TRUE(world->Log().Lines().empty());
    }
}

// Covers both ends of the range: 9 and 6 end up at the last row and -3 at row 0. The level getters
// report the clamped number, not the stored one.
TEST_F(PlayerTest, StoredLevelsOutsideTheTableAreClampedWithOneErrorEach) {
    world->Store().SetInt(ProgressKeys::HealthLevel, 9);
    world->Store().SetInt(ProgressKeys::SpeedLevel, -3);
    world->Store().SetInt(ProgressKeys::ForceLevel, 6);  // one past the last row
    Build();
    const size_t last = table->Levels().size() - 1;
    EXPECT_EQ(body.health->StartHealth(), Row(last).MaxHealth);
    EXPECT_FLOAT_EQ(body.body->movingSpeed, Row(0).MovingSpeed);
    EXPECT_FLOAT_EQ(button->PunchForce(), Row(last).PunchForce);
    EXPECT_EQ(player->HealthLvl(), static_cast<int32_t>(last));
    EXPECT_EQ(player->SpeedLvl(), 0);
    ASSERT_EQ(world->Log().Lines().size(), 3u);
    // The fixed indices also pin the order in which the levels are read: health, speed, then
    // force.
    EXPECT_NE(world->Log().Lines()[0].text.find("HealthLevel"), std::string::npos);
    EXPECT_NE(world->Log().Lines()[1].text.find("SpeedLevel"), std::string::npos);
    EXPECT_NE(world->Log().Lines()[2].text.find("ForceLevel"), std::string::npos);
    EXPECT_EQ(world->Log().Lines()[0].level, LogLevel::Error);
}

TEST_F(PlayerTest, AnEmptyTableChangesNothingButTheLifeFlag) {
    Build();
    // The table is swapped after Build, so the player already carries the values of row 0. With no
    // row to read, the reset must leave those alone, log one line and still revive the body.
    auto empty = std::make_shared<UpgradeTable>();
    player->upgradeTable = empty;
    body.body->Death();
    // Cleared right before the reset so that the count below covers only what the reset itself
    // logs.
    world->Log().Clear();
    player->ResetGame();
    EXPECT_TRUE(body.body->IsAlive());
    EXPECT_EQ(body.health->StartHealth(), Row(0).MaxHealth);
    EXPECT_EQ(world->Log().Lines().size(), 1u);
}

TEST_F(PlayerTest, ResetRevivesTheBody) {
    Build();
    body.body->Death();
    body.health->TakeHit(30);
    player->ResetGame();
    EXPECT_TRUE(body.body->IsAlive());
    EXPECT_EQ(body.health->Health(), Row(0).MaxHealth);
}

// The third case, 11 against 11.0, is the one that tells "at least" from "more than". The touch
// control must be off exactly when a stun was reported.
TEST_F(PlayerTest, OnlyAHitOfAtLeastTheLimitStuns) {
    struct Case {
        float limit;
        int32_t dmg;
        bool stuns;
    };
    for (const Case c : {Case{10.5f, 10, false}, Case{10.5f, 11, true}, Case{11.0f, 11, true}}) {
        SCOPED_TRACE(testing::Message() << c.dmg << " against " << c.limit);
        world = std::make_unique<TestWorld>();  // a fresh one: worlds never move
        Build();
        // Set after Build, which writes its own limit of 10.5.
        player->knockoutDmgLimit = c.limit;
        Hit(c.dmg);
        EXPECT_EQ(events->points.size(), c.stuns ? 1u : 0u);
        EXPECT_EQ(button->IsEnabled(), !c.stuns);
    }
}

TEST_F(PlayerTest, AStunDropsTheHeldFistsAndRunsOutInRealTimeWhileTheGameIsPaused) {
    Build();
    // Pulling over several frames gets the fist held, which shows as a kinematic body. The
    // assertion after the loop makes sure there is something for the stun to drop.
    for (int i = 0; i < 5; ++i) {
        rightHand.fist->Pull(1.0f);
        world->Step(kFrame);
    }
    ASSERT_TRUE(rightHand.body->IsKinematic());
    // No frame is stepped before the checks that follow, so the stun has to take effect within the
    // hit itself.
    Hit(12);
    EXPECT_FALSE(rightHand.body->IsKinematic());  // let go without a blow
    EXPECT_FALSE(rightHand.fist->IsBlocked());
    EXPECT_EQ(body.body->movingSpeed, 0.0f);
    EXPECT_FALSE(button->IsEnabled());
    ASSERT_EQ(events->points.size(), 1u);
    const Vec3 expected = Camera::MainWorldToScreen(world->GetWorld(), {1, 0, -2});
    EXPECT_NEAR(events->points[0].x, expected.x, 1e-3f);
    EXPECT_NEAR(events->points[0].y, expected.y, 1e-3f);

    SceneObject* stars = (*world)->FindObject("Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Parent(), body.object);  // it follows the player
    const Vec3 starsAt = stars->GetNode().WorldPosition();
    // The body stands at y 0, so the stars hang 0.75 above it.
    EXPECT_NEAR(starsAt.y, 0.75f, 1e-5f);
    EXPECT_NEAR(starsAt.x, 1.0f, 1e-5f);
    // A Ref turns false once its object is destroyed, which lets the end of the stars be checked
    // without touching a dead pointer.
    Ref<SceneObject> starsRef(stars);

    (*world)->GetTime().SetTimeScale(0.0f);
    // With the time scale at 0 the two-second stun still runs: at 1.9 seconds control is off, at
    // 2.1 it is back. The stars live on game time instead, so they go only after the scale is
    // restored and another 2.1 seconds have run.
    world->RunFor(1.9f);
    EXPECT_FALSE(button->IsEnabled());
    world->RunFor(0.2f);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_FLOAT_EQ(body.body->movingSpeed, Row(0).MovingSpeed);
    EXPECT_TRUE(starsRef);  // game time has stood still
    (*world)->GetTime().SetTimeScale(1.0f);
    world->RunFor(2.1f);
    EXPECT_FALSE(starsRef);
}

// The stuns start at 0 and 1 second and last 2 seconds each. At 2.1 seconds the first has ended
// and hands control back, although the second would run until 3.
TEST_F(PlayerTest, OverlappingStunsEachGiveControlBackAtTheirOwnEnd) {
    Build();
    Hit(20);
    world->RunFor(1.0f);
    Hit(20);
    world->RunFor(1.1f);
    EXPECT_TRUE(button->IsEnabled());  // the first one has ended
    EXPECT_EQ(events->points.size(), 2u);
}

TEST_F(PlayerTest, AStunCutShortBySwitchingThePlayerOffGivesControlBack) {
    Build();
    Hit(20);
    world->RunFor(0.5f);
    ASSERT_FALSE(button->IsEnabled());
    // No frame runs between the two calls, so control must come back through the switching alone.
    // The two seconds afterwards pass the moment at which the cut stun would have ended.
    body.object->SetActive(false);
    body.object->SetActive(true);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_FLOAT_EQ(body.body->movingSpeed, Row(0).MovingSpeed);
    world->RunFor(2.0f);
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(PlayerTest, AFightSwitchesItsComponentsAndFists) {
    Build();
    player->StartFight();
    EXPECT_TRUE(fightUi->IsEnabled());
    for (int i = 0; i < 5; ++i) {
        leftHand.fist->Pull(1.0f);
        world->Step(kFrame);
    }
    player->EndFight();
    EXPECT_FALSE(fightUi->IsEnabled());
    EXPECT_FALSE(leftHand.body->IsKinematic());
    // One short step gives a throwing impulse the chance to show up as speed.
    world->Step(0.02f);
    EXPECT_LT(leftHand.body->Velocity().Length(), 0.5f);  // released, not thrown
    EXPECT_TRUE(leftHand.fist->IsBlocked());
    EXPECT_TRUE(rightHand.fist->IsBlocked());
    player->StartFight();
    EXPECT_FALSE(leftHand.fist->IsBlocked());
    EXPECT_FALSE(rightHand.fist->IsBlocked());
}

TEST_F(PlayerTest, RestPointsListTheRightFistFirstAndActivationEnablesTheFists) {
    Build();
    // The order is a contract for callers that index the result: 0 is the right fist, 1 the left.
    const auto points = player->GetHandsDefaultPoints();
    EXPECT_EQ(points[0].Get(), &rightHand.defPos->GetNode());
    EXPECT_EQ(points[1].Get(), &leftHand.defPos->GetNode());

    leftHand.fist->SetEnabled(false);
    body.object->SetActive(false);
    body.object->SetActive(true);
    EXPECT_TRUE(leftHand.fist->IsEnabled());
}

TEST(Walking, WalksToItsPointAndSwitchesItselfOffOnce) {
    TestWorld world;
    SceneObject& walker = world->CreateObject("Player");
    auto& walking = walker.AddComponent<Walking>();
    walking.speed = 2.0f;
    // Disabled first, so that the check below proves SetNextPoint is what starts the walk.
    walking.SetEnabled(false);
    SceneObject& station = world->CreateObject("Station");
    station.GetNode().SetLocalPosition({0, 0, 1});
    walking.SetNextPoint(station.GetNode());
    EXPECT_TRUE(walking.IsEnabled());

    world->GetTime().SetTimeScale(0.0f);
    world.RunFor(1.0f);
    EXPECT_EQ(walker.GetNode().WorldPosition(), Vec3::Zero());
    world->GetTime().SetTimeScale(1.0f);
    // At speed 2, a quarter of a second covers 0.5 of the distance of 1. The further second is
    // ample for the rest, and the single log line shows that arrival is handled once, not on every
    // later frame.
    world.RunFor(0.25f);
    EXPECT_NEAR(walker.GetNode().WorldPosition().z, 0.5f, 0.02f);
    world.RunFor(1.0f);
    EXPECT_LT(Distance(walker.GetNode().WorldPosition(), {0, 0, 1}), 0.05f);  // close enough, not snapped
    EXPECT_FALSE(walking.IsEnabled());
    EXPECT_EQ(world.Log().Count("disabled"), 1);
}

}  // namespace
}  // namespace ff
