/*
 * Plays a level in which the player walks from station to station, fights the enemy met there, and
 * ends with a win or a loss window. Load takes the number of completed levels to store and,
 * optionally, the station list; the world then stands still until StartLevel. Tests move the level
 * on by killing enemies, hurting the player or letting the player walk into a trigger, and read
 * the station index, reward, window, store and analytics events. Both results appear after a delay
 * in real seconds, so the tests check just before and just after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/Body.hpp"
#include "flow/EnemyTrigger.hpp"
#include "flow/ScoreView.hpp"
#include "flow/WinHandlerComponent.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/Walking.hpp"
#include "support/Frame.hpp"
#include "support/WalkingLevelScene.hpp"

namespace ff {
namespace {

using test::kFrame;
using test::WalkingLevel;

// Points into the recorded list itself, so ask again after anything that may record another event
// instead of keeping the pointer. Null means nothing has been recorded yet.
const AnalyticsEvent* LastEvent(WalkingLevel& w) {
    const auto& events = w.world.Analytics().Events();
    return events.empty() ? nullptr : &events.back();
}

TEST(LevelController, StartingReportsTheNextLevelAndWalksThePlayerToTheFirstStation) {
    WalkingLevel w;
    ASSERT_TRUE(w.Load(0)) << test::LastError(w.world);
    EXPECT_EQ(w.world->GetTime().TimeScale(), 0.0f);  // waits for the start
    EXPECT_TRUE(w.world.Analytics().Events().empty());

    w.level->StartLevel();
    const AnalyticsEvent* started = LastEvent(w);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->kind, AnalyticsEvent::Kind::LevelStarted);
    EXPECT_EQ(started->level, 1);
    EXPECT_FALSE(started->score.has_value());
    EXPECT_EQ(w.Infos("LevelStarted event, 1"), 1);
    EXPECT_EQ(w.world->GetTime().TimeScale(), 1.0f);
    // The index runs one ahead of the zero-based station: it is 1 while the player heads for the
    // first point and 2 for the second.
    EXPECT_EQ(w.level->indx, 1);
    auto* walking = w.player->GetComponent<Walking>();
    EXPECT_TRUE(walking->IsEnabled());
    EXPECT_EQ(walking->nextPoint.Get(), &w.world->FindObject("Point1")->GetNode());
    // The body's home point moves together with the walking target, so both have to name the same
    // station.
    EXPECT_EQ(w.player->GetComponent<Body>()->homePoint.Get(), &w.world->FindObject("Point1")->GetNode());
    EXPECT_FALSE(w.world->FindObject("FightHud")->GetComponent<TextLabel>()->IsEnabled());  // EndFight

    // Stored 4: the level is 5 (no wrap anywhere).
    WalkingLevel later;
    ASSERT_TRUE(later.Load(4));
    later.level->StartLevel();
    EXPECT_EQ(LastEvent(later)->level, 5);
}

// With no station to walk to, StartLevel itself finishes the level.
TEST(LevelController, AnEmptyListWinsAtOnceAndShowsTheResultTwoAndAHalfRealSecondsLater) {
    WalkingLevel w;
    ASSERT_TRUE(w.Load(0, "[]")) << test::LastError(w.world);
    w.world->FindFirst<ScoreView>()->SetScore(12);
    w.level->StartLevel();
    EXPECT_TRUE(w.level->IsFinished());
    // Has to come after StartLevel, which sets the time scale to 1.
    w.world->GetTime().SetTimeScale(0.0f);  // real seconds: a pause does not delay it
    // 2.4 seconds is just short of the 2.5 second delay and the further 0.15 goes just past it, so
    // the wait is checked from both sides.
    w.world.RunFor(2.4f);
    EXPECT_FALSE(w.Shown());
    // The win is already decided here, but the completed level is stored only once the result
    // shows.
    EXPECT_EQ(w.world.Store().GetInt(ProgressKeys::LevelsComplete), 0);
    w.world.RunFor(0.15f);
    ASSERT_TRUE(w.Shown());
    EXPECT_TRUE(w.world->FindObject("WinTitle")->ActiveSelf());
    EXPECT_EQ(w.window->TotalScore(), 12);  // no reward, the damage score, no time bonus
    EXPECT_EQ(w.world.Store().GetInt(ProgressKeys::LevelsComplete), 1);
    EXPECT_EQ(LastEvent(w)->kind, AnalyticsEvent::Kind::LevelComplete);
    EXPECT_EQ(LastEvent(w)->level, 1);
    EXPECT_EQ(w.Infos("LevelComplete event, 1"), 1);
}

// Enemy1 pays 30 and Enemy2 pays 50, which makes 80; the damage score of 7 brings the total to 87.
// Two levels were stored, so this win stores 3.
TEST(LevelController, EachBeatenEnemyPaysAndSendsThePlayerOnAndTheLastOneWinsWithTheSum) {
    WalkingLevel w;
    ASSERT_TRUE(w.Load(2)) << test::LastError(w.world);
    w.level->StartLevel();
    w.Kill("Enemy1");
    EXPECT_EQ(w.level->RewardForEnemies(), 30);
    EXPECT_EQ(w.level->indx, 2);
    EXPECT_EQ(w.player->GetComponent<Walking>()->nextPoint.Get(), &w.world->FindObject("Point2")->GetNode());
    EXPECT_FALSE(w.level->IsFinished());

    w.player->GetComponent<HealthComponent>()->TakeHit(1);  // a hurt player is no death
    w.world.RunFor(0.5f);                                   // the health's protection window
    w.Kill("Enemy2");
    EXPECT_EQ(w.level->RewardForEnemies(), 80);
    EXPECT_TRUE(w.level->IsFinished());
    // Set after the win was decided and still part of the total, so the sum is taken when the
    // window opens.
    w.world->FindFirst<ScoreView>()->SetScore(7);

    // The player falls while the win is pending: the loss is ignored.
    w.world.RunFor(0.5f);
    w.player->GetComponent<HealthComponent>()->TakeHit(1000);
    // Half a second of the 2.5 second delay has already passed, so this limit leaves room for the
    // remaining two.
    ASSERT_TRUE(w.world.RunUntil([&] { return w.Shown(); }, 2.5f));
    EXPECT_TRUE(w.world->FindObject("WinTitle")->ActiveSelf());
    EXPECT_EQ(w.window->TotalScore(), 87);
    EXPECT_EQ(w.world.Store().GetInt(ProgressKeys::LevelsComplete), 3);
    // Runs well past the 1.5 seconds a loss takes, so a loss that was merely waiting behind the
    // win would show up in the events.
    w.world.RunFor(2.0f);
    for (const AnalyticsEvent& e : w.world.Analytics().Events())
        EXPECT_NE(e.kind, AnalyticsEvent::Kind::LevelFailed);
    EXPECT_EQ(w.Infos("LevelFailed event, 3"), 0);
}

// The two runs add up to 1.45 and then 1.55 seconds, one on either side of the delay.
TEST(LevelController, ThePlayersDeathLosesAfterOneAndAHalfRealSecondsAndStoresNothing) {
    WalkingLevel w;
    ASSERT_TRUE(w.Load(0));
    w.level->StartLevel();
    w.Kill("Enemy1");
    w.world->FindFirst<ScoreView>()->SetScore(9);
    w.player->GetComponent<HealthComponent>()->TakeHit(1000);
    EXPECT_EQ(w.level->indx, 2);  // the player's death moves no station on
    w.world.RunFor(1.45f);
    EXPECT_FALSE(w.Shown());
    w.world.RunFor(0.1f);
    ASSERT_TRUE(w.Shown());
    // The lose window stops game time, which is why the wait after the next kill depends on real
    // seconds.
    EXPECT_EQ(w.world->GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(w.world->FindObject("LoseTitle")->ActiveSelf());
    EXPECT_EQ(w.window->TotalScore(), 9);  // a loss pays no reward
    EXPECT_EQ(LastEvent(w)->kind, AnalyticsEvent::Kind::LevelFailed);
    EXPECT_EQ(LastEvent(w)->level, 1);
    EXPECT_EQ(w.Infos("LevelFailed event, 1"), 1);
    EXPECT_EQ(w.world.Store().GetInt(ProgressKeys::LevelsComplete), 0);

    // Beating the last enemy after the loss wins nothing.
    w.Kill("Enemy2");
    // Longer than the 2.5 seconds a win waits, so a win started by this kill would have replaced
    // the lose title by now.
    w.world.RunFor(3.0f);
    EXPECT_TRUE(w.world->FindObject("LoseTitle")->ActiveSelf());
    EXPECT_EQ(w.world.Store().GetInt(ProgressKeys::LevelsComplete), 0);
}

// If the first subscription outlived the switch-off, the death of Enemy1 would be handled twice
// and the index would run past 2.
TEST(LevelController, SwitchedOffAndOnItStillMovesOneStationPerDeath) {
    WalkingLevel w;
    ASSERT_TRUE(w.Load(0)) << test::LastError(w.world);
    w.level->GetObject().SetActive(false);
    w.level->GetObject().SetActive(true);  // activates again: subscribes again
    w.level->StartLevel();
    w.Kill("Enemy1");
    EXPECT_EQ(w.level->indx, 2);
    EXPECT_EQ(w.level->RewardForEnemies(), 30);
    EXPECT_FALSE(w.level->IsFinished());
}

TEST(LevelController, OnlyThePlayerEnteringATriggerStartsTheFightAndRemovesTheTrigger) {
    WalkingLevel w;
    ASSERT_TRUE(w.Load(0)) << test::LastError(w.world);
    w.level->StartLevel();
    auto* walking = w.player->GetComponent<Walking>();
    auto* fightHud = w.world->FindObject("FightHud")->GetComponent<TextLabel>();

    // Another kinematic body, tagged otherwise, put into the second trigger.
    SceneObject& crate = w.world->CreateObject("Crate", nullptr, false);
    // Body and collider are set up while the crate is still inactive, so physics first meets it
    // complete and already inside the second trigger.
    crate.GetNode().SetWorldPosition({0, 1, 7.6f});
    crate.AddComponent<PhysicsBody>().isKinematic = true;
    crate.AddComponent<SphereCollider>().radius = 0.3f;
    crate.SetActive(true);
    // A few steps give physics time to report the overlap before the test concludes that nothing
    // happened.
    w.world.Steps(3, kFrame);
    EXPECT_NE(w.world->FindObject("Trigger2"), nullptr);
    EXPECT_TRUE(walking->IsEnabled());
    EXPECT_FALSE(fightHud->IsEnabled());

    ASSERT_TRUE(w.world.RunUntil([&] { return !walking->IsEnabled(); }, 2.0f));
    // Kept to compare with the position half a second later, which must be the same.
    const float z = w.player->GetNode().WorldPosition().z;
    EXPECT_GT(z, 1.9f);  // stopped where the capsule met the volume, before the point
    EXPECT_LT(z, 2.5f);
    EXPECT_TRUE(fightHud->IsEnabled());  // StartFight
    // The trigger is looked up after one more step, so its removal need not be complete at the
    // moment the fight starts.
    w.world.Step(kFrame);
    EXPECT_EQ(w.world->FindObject("Trigger1"), nullptr);
    EXPECT_NE(w.world->FindObject("Trigger2"), nullptr);
    w.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(w.player->GetNode().WorldPosition().z, z);  // stands to fight
}

// Counts raises of the event. It is a component on the same object as the handler and keeps the
// connection that AddListener returns.
class Counter : public Component {
  public:
    int count = 0;
    Connection connection;
    void Count() { ++count; }
};

// The player dies first, while the count is still 0, so a raise for the wrong fighter cannot hide
// among the enemy deaths. The two kills afterwards must still arrive, one raise each.
TEST(WinHandlerComponent, RaisesItsEventForEachEnemyDeathAndIgnoresOtherFighters) {
    WalkingLevel w;
    ASSERT_TRUE(w.Load(0)) << test::LastError(w.world);
    SceneObject& holder = w.world->CreateObject("WinHandler");
    auto& handler = holder.AddComponent<WinHandlerComponent>();
    auto& counter = holder.AddComponent<Counter>();
    counter.connection = handler.deathEvent.AddListener(&counter, &Counter::Count);
    w.level->StartLevel();
    w.player->GetComponent<HealthComponent>()->TakeHit(1000);
    EXPECT_EQ(counter.count, 0);
    w.Kill("Enemy1");
    w.Kill("Enemy2");
    EXPECT_EQ(counter.count, 2);
}

}  // namespace
}  // namespace ff
