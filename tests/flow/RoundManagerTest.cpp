/*
 * Tests the round's rules on a small JSON scene instead of the game's own: start-up, scoring, win,
 * loss, level wrapping, the money key and the tutorial's end. Stored progress goes in first, then
 * the scene loads and its start-up frames run, and from there a test drives RoundManager by direct
 * calls and stepped time. Results are read back from labels, the time scale, the store, the
 * analytics events and the log. Delays are checked by stopping just short of a deadline and then
 * stepping past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/AIConfig.hpp"
#include "ai/ShpereAI.hpp"
#include "combat/Body.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/RoundManager.hpp"
#include "flow/Timer.hpp"
#include "flow/WinWindow.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/Walking.hpp"
#include "presentation/SmoothStepCamera.hpp"
#include "support/Frame.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

using test::kFrame;

// A round without fists: the player and the opponent are bare bodies, hits
// are raised on the opponent's body by hand. Three levels, a tutorial record,
// one walk point, a camera point and a bare result window.
const char* const kRoundScene = R"({"objects": [
  {"name": "Camera", "id": "camera", "tag": "MainCamera", "position": [0, 8, -6],
   "components": [{"type": "Camera"}, {"type": "SmoothStepCamera", "moveTime": 0.5}]},
  {"name": "CameraPoint", "id": "cameraPoint", "position": [0, 6, -4]},
  {"name": "WalkPoint", "id": "walkPoint", "position": [0, 0, 1]},
  {"name": "Player", "id": "player", "position": [0, 0, -1],
   "components": [{"type": "HealthComponent", "startHealth": 100}, {"type": "Body"},
                  {"type": "Player", "body": "#player", "healthComponent": "#player",
                   "upgradeTable": "configs/UpgradeTable"},
                  {"type": "Walking", "enabled": false, "speed": 1}]},
  {"name": "Enemy", "id": "enemy", "position": [0, 0, 3],
   "components": [{"type": "HealthComponent", "startHealth": 100}, {"type": "Body"},
                  {"type": "ShpereAI", "enabled": false, "body": "#enemy"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Timer", "id": "timer", "components": [{"type": "TextLabel", "text": "30"}, {"type": "Timer"}]},
    {"name": "Score", "id": "score", "components": [{"type": "TextLabel", "text": "-"}]},
    {"name": "EnemyName", "id": "enemyName", "components": [{"type": "TextLabel"}]},
    {"name": "Window", "id": "window", "active": false,
     "components": [{"type": "WinWindow", "winTitle": "#winTitle", "loseTitle": "#loseTitle"}],
     "children": [{"name": "WinTitle", "id": "winTitle", "active": false},
                  {"name": "LoseTitle", "id": "loseTitle", "active": false}]}]},
  {"name": "Round", "id": "round", "components": [
    {"type": "RoundManager", "scoreMultiplier": 1.5, "winMessage": "#window", "enemy": "#enemy",
     "player": "#player", "scoreTextField": "#score", "enemyNameText": "#enemyName", "timer": "#timer",
     "smoothStepCamera": "#camera", "cameraPoint": "#cameraPoint", "playerPoints": ["#walkPoint"],
     "configs": [{"enemyName": "One", "reward": 10}, {"enemyName": "Two", "reward": 20},
                 {"enemyName": "Three", "reward": 30}],
     "tutorialConfig": {"enemyName": "Coach", "attackSpeed": 1, "maxDistance": 3}}]}
]})";

// Holds one world and pointers to the objects the tests ask about. Load has to run before those
// pointers are used, and again whenever a test replaces the world, since they point into the scene
// loaded last.
class RoundManagerTest : public ::testing::Test {
  protected:
    // Loads the round with these stored values and runs its start-up frames.
    void Load(int32_t tutorial, int32_t levelsComplete = 0, int startFrames = 3) {
        // Progress is stored before the scene loads, so that the round's start-up already finds
        // it.
        world->Store().SetInt(ProgressKeys::Tutorial, tutorial);
        world->Store().SetInt(ProgressKeys::LevelsComplete, levelsComplete);
        test::RegisterSceneText(*world, "Round", kRoundScene);
        // A one-object scene under the name that a won tutorial loads, so the test of that step
        // can watch the active scene's name change without the full level.
        test::RegisterSceneText(*world, "SimpleScene", R"({"objects": [{"name": "NextRound"}]})");
        ASSERT_TRUE(world->LoadScene("Round")) << test::LastError(*world);
        round = (*world)->FindFirst<RoundManager>();
        enemy = (*world)->FindObject("Enemy");
        // The window starts inactive in the scene, so the search has to be told to include
        // inactive objects.
        window = (*world)->FindFirst<WinWindow>(true);
        timer = (*world)->FindFirst<Timer>(true);
        // Three frames by default: the start-up waits two and acts on the third. A test that
        // passes 0 steps through them itself.
        world->Steps(startFrames, kFrame);
    }
    // Raises the hit event directly with a chosen damage, so a score can be worked out exactly
    // without timing a punch.
    void Hit(int32_t dmg) {
        Body* body = enemy->GetComponent<Body>();
        body->TakeHitHandler.Raise(*body, dmg, Vec3{});
    }
    std::string Label(const char* name) {
        return (*world)->FindObject(name)->GetComponent<TextLabel>()->text;
    }
    float TimeScale() { return (*world)->GetTime().TimeScale(); }
    int Errors(const char* text) {
        int n = 0;
        // The comparison gives 0 or 1, so the sum counts the error lines whose whole text matches;
        // a partly matching line does not count.
        for (const LogLine& l : world->Log().Lines())
            n += l.level == LogLevel::Error && l.text == text;
        return n;
    }
    int Infos(const std::string& text) {
        int n = 0;
        for (const LogLine& l : world->Log().Lines())
            n += l.level == LogLevel::Info && l.text == text;
        return n;
    }

    // Created together with the fixture, so a test can write to the store before calling Load.
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    RoundManager* round = nullptr;
    SceneObject* enemy = nullptr;
    WinWindow* window = nullptr;
    Timer* timer = nullptr;
};

TEST_F(RoundManagerTest, UntilTheTutorialIsDoneTheStartUpSelectsItAndNamesThePartner) {
    for (int32_t tutorial : {0, 2}) {  // absent and any other value than 1 alike
        SCOPED_TRACE(tutorial);
        world = std::make_unique<TestWorld>();  // a fresh one: worlds never move
        Load(tutorial, 0, 0);
        EXPECT_EQ(TimeScale(), 0.0f);  // frozen from the load on
        world->Steps(2, kFrame);
        EXPECT_EQ(Errors("SelectTutorial"), 0);  // the start-up waits two frames
        world->Step(kFrame);
        EXPECT_EQ(Errors("SelectTutorial"), 1);
        EXPECT_TRUE(round->IsRound());
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_FALSE(timer->GetObject().ActiveSelf());  // no clock in the tutorial
        const auto* ai = enemy->GetComponent<ShpereAI>();
        EXPECT_TRUE(ai->IsEnabled());
        ASSERT_NE(ai->Config(), nullptr);
        EXPECT_EQ(ai->Config()->EnemyName(), "Coach");
        EXPECT_EQ(Label("Score"), "0");
        EXPECT_EQ(Label("EnemyName"), "Coach");  // whom the player fights, not the level's opponent
        EXPECT_EQ(round->CurrentLevel(), 0);
        auto* walking = (*world)->FindObject("Player")->GetComponent<Walking>();
        EXPECT_TRUE(walking->IsEnabled());
        // Compares node addresses: the walk has to lead to the scene's own WalkPoint, not merely
        // to an equal position.
        EXPECT_EQ(walking->nextPoint.Get(), &(*world)->FindObject("WalkPoint")->GetNode());
        // The scene's one walk point is taken out of the list once it is handed to Walking.
        EXPECT_TRUE(round->playerPoints.empty());
    }
}

TEST_F(RoundManagerTest, StartGameRunsAThirtySecondRoundAtTheStoredLevelAndGlidesTheCameraIn) {
    Load(1, 1);
    EXPECT_EQ(Errors("SelectTutorial"), 0);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(round->IsRound());
    EXPECT_EQ(Label("EnemyName"), "Two");
    // Still the text written in the scene: the score label is not reset to 0 until StartGame.
    EXPECT_EQ(Label("Score"), "-");

    round->StartGame();
    EXPECT_TRUE(round->IsRound());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Label("Score"), "0");
    EXPECT_TRUE(timer->IsStarted());
    EXPECT_EQ(timer->Interval(), 30);
    auto* camera = (*world)->FindFirst<SmoothStepCamera>();
    EXPECT_TRUE(camera->IsMoving());
    // StartGame alone has started the glide; no frame has run since, so the camera is still on its
    // way.
    EXPECT_EQ(camera->CurrentTarget().Get(), &(*world)->FindObject("CameraPoint")->GetNode());
    EXPECT_TRUE(timer->GetObject().ActiveSelf());
}

TEST_F(RoundManagerTest, OnlyHitsOnAHandedOverOpponentDuringARoundScore) {
    Load(1);
    round->Initialize(*enemy);
    Hit(7);  // before the round
    EXPECT_EQ(round->Score(), 0);
    round->StartGame();
    Hit(7);  // 1.5 × 7 = 10.5, truncated
    EXPECT_EQ(round->Score(), 10);
    EXPECT_EQ(Label("Score"), "10");
    // 1.5 × 1 = 1.5 adds 1, giving 11. The fraction is dropped hit by hit; truncating just the sum
    // would give 1.5 × 8 = 12.
    Hit(1);
    EXPECT_EQ(round->Score(), 11);

    world = std::make_unique<TestWorld>();  // a fresh one: worlds never move
    Load(1);
    // The same round and the same hit as above, but without Initialize: starting a round does not
    // by itself connect the opponent's hits to the score.
    round->StartGame();
    Hit(7);  // never handed over
    EXPECT_EQ(round->Score(), 0);
}

TEST_F(RoundManagerTest, AWinWaitsOneAndAHalfRealSecondsThenFreezesShowsTheResultAndAdvancesTheLevel) {
    Load(1, 2);
    round->Initialize(*enemy);
    round->StartGame();
    // 1.5 × 20 = 30, the score part of the total checked below.
    Hit(20);
    world->RunFor(2.0f);
    round->Win();
    // Stops one frame short of the deadline; the two frames run further down cross it, which pins
    // the wait from both sides.
    world->RunFor(1.5f - kFrame);
    EXPECT_TRUE(round->IsRound());
    EXPECT_EQ(TimeScale(), 1.0f);  // the fight goes on meanwhile
    EXPECT_FALSE(window->GetObject().ActiveSelf());
    world->RunFor(2 * kFrame);
    EXPECT_FALSE(round->IsRound());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(window->GetObject().ActiveSelf());
    EXPECT_TRUE((*world)->FindObject("WinTitle")->ActiveSelf());
    // The clock keeps running during the wait: 2.0 + 1.5 = 3.5 seconds pass, three whole ones are
    // counted off, and 30 - 3 leaves 27.
    EXPECT_EQ(window->TotalScore(), 30 + 30 + 27);  // reward of level 2, score, 27 whole seconds left
    // Three levels: after the last one the stored level goes back to 0.
    EXPECT_EQ(round->CurrentLevel(), 0);
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::LevelsComplete), 0);
    ASSERT_EQ(world->Analytics().Events().size(), 1u);
    // The event carries the level after the advance, already wrapped: 2 + 1 = 3 becomes 0.
    const AnalyticsEvent& e = world->Analytics().Events()[0];
    EXPECT_EQ(e.kind, AnalyticsEvent::Kind::LevelComplete);
    EXPECT_EQ(e.level, 0);
    EXPECT_FALSE(e.score.has_value());
    EXPECT_EQ(Infos("LevelComplete event, 0"), 1);

    round->Win();  // the round is over
    world->RunFor(2.0f);
    EXPECT_EQ(world->Analytics().Events().size(), 1u);
}

// Whether a round is running matters when Win is called, not when its wait ends. The first result
// comes at 1.5 seconds and closes the round, yet the second win, accepted at 0.5, still completes
// at 2.0 and advances the level from 1 to 2.
TEST_F(RoundManagerTest, TwoWinsInsideTheWaitEachShowTheResultAndAdvance) {
    Load(1, 0);
    round->StartGame();
    round->Win();
    world->RunFor(0.5f);
    round->Win();
    world->RunFor(2.0f);
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::LevelsComplete), 2);
    ASSERT_EQ(world->Analytics().Events().size(), 2u);
    EXPECT_EQ(world->Analytics().Events()[0].level, 1);
    EXPECT_EQ(world->Analytics().Events()[1].level, 2);
}

// Unlike a win, a loss shows its window without a wait and freezes time half a second later. It
// does not close the round, so a Win called afterwards is still accepted and advances the level.
TEST_F(RoundManagerTest, ALossReportsTheLevelCountedFromOneShowsTheResultAtOnceAndLeavesTheRoundOpen) {
    Load(1, 0);
    round->StartGame();
    round->Lose();
    ASSERT_EQ(world->Analytics().Events().size(), 1u);
    const AnalyticsEvent& e = world->Analytics().Events()[0];
    EXPECT_EQ(e.kind, AnalyticsEvent::Kind::Custom);
    EXPECT_EQ(e.name, "Death");
    ASSERT_EQ(e.parameters.size(), 1u);
    EXPECT_EQ(e.parameters[0].first, "LevelNum");
    // Level 0 is reported as 1, whereas the level complete event carries the zero-based index.
    EXPECT_EQ(e.parameters[0].second, "1");
    EXPECT_EQ(Infos("Death event: Death: LevelNum  1"), 1);
    EXPECT_TRUE(window->GetObject().ActiveSelf());
    EXPECT_TRUE((*world)->FindObject("LoseTitle")->ActiveSelf());
    EXPECT_EQ(TimeScale(), 1.0f);
    world->RunFor(0.5f + kFrame);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(round->IsRound());
    round->Win();  // still acts
    world->RunFor(2.0f);
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::LevelsComplete), 1);
}

TEST_F(RoundManagerTest, AFailingAnalyticsKitIsLoggedAndTheLossGoesOn) {
    Load(1, 4);
    round->StartGame();
    world->Analytics().SetFailing(true);
    round->Lose();
    EXPECT_EQ(Errors("Cant log death event"), 1);
    // The info line is written even though the kit failed, with 4 % 3 = 1 reported as 2.
    EXPECT_EQ(Infos("Death event: Death: LevelNum  2"), 1);  // 4 wraps to level 1
    EXPECT_TRUE(window->GetObject().ActiveSelf());
    world->RunFor(1.0f);
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(RoundManagerTest, StoredLevelsWrapIntoTheConfigurationsNegativeOnesFromTheEnd) {
    struct Case {
        int32_t stored;
        int32_t level;
        const char* name;
    };
    // In C++ the remainder keeps the sign of the dividend: -4 % 3 is -1, which has to be moved up
    // by 3 to give level 2.
    for (const Case c : {Case{0, 0, "One"}, Case{3, 0, "One"}, Case{5, 2, "Three"}, Case{7, 1, "Two"},
                         Case{-1, 2, "Three"}, Case{-4, 2, "Three"}}) {
        SCOPED_TRACE(c.stored);
        world = std::make_unique<TestWorld>();  // a fresh one: worlds never move
        Load(1, c.stored);
        EXPECT_EQ(round->CurrentLevel(), c.level);
        EXPECT_EQ(Label("EnemyName"), c.name);
        // The setter wraps the same way: for 5 it gets 6 and gives 0, for -4 it gets -3 and also
        // gives 0.
        round->SetCurrentLevel(c.stored + 1);
        EXPECT_EQ(round->CurrentLevel(), (c.level + 1) % 3);
    }
}

TEST_F(RoundManagerTest, KeyFAddsFiveThousandToTheStoredMoneyOnlyWhenCheatsAreOn) {
    world->Store().SetInt(ProgressKeys::Money, 120);
    Load(1);
    EXPECT_EQ(round->Money(), 120);
    auto pressF = [&] {
        world->KeyDown(Key::F);
        world->Step(kFrame);
        world->Step(kFrame);  // held: once per press
        world->KeyUp(Key::F);
        world->Step(kFrame);
    };
    pressF();
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::Money), 120) << "a played game has no cheats";
    (*world)->SetCheatsEnabled(true);
    // 120 + 5000 = 5120 also shows that holding the key over two frames pays once; paying per
    // frame would give 10120.
    pressF();
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::Money), 5120);
    // The round keeps the amount it read at start-up; the cheat changes the store alone.
    EXPECT_EQ(round->Money(), 120);

    // Just 100 below the top of int32_t, so adding 5000 has to clamp instead of overflowing.
    world->Store().SetInt(ProgressKeys::Money, INT32_MAX - 100);
    world->KeyDown(Key::F);
    world->Step(kFrame);
    world->KeyUp(Key::F);
    world->Step(kFrame);
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::Money), INT32_MAX) << "stops at the limit";
}

TEST_F(RoundManagerTest, WinningTheTutorialMarksItDoneAndLoadsTheRoundSceneAfterTwoAndAHalfSeconds) {
    Load(0, 2);
    round->TutorialWin();
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::Tutorial), 1);
    // A won tutorial leaves the stored level as it was; it does not count as a completed level.
    EXPECT_EQ(world->Store().GetInt(ProgressKeys::LevelsComplete), 2);
    world->RunFor(0.5f + kFrame);
    EXPECT_EQ(TimeScale(), 0.0f);
    // About 2.4 seconds after the win the old scene is still active; the next 0.2 pass the 2.5
    // second mark. The delay runs on although the time scale is already 0.
    world->RunFor(1.9f);
    EXPECT_EQ((*world)->ActiveSceneName(), "Round");
    world->RunFor(0.2f);
    EXPECT_EQ((*world)->ActiveSceneName(), "SimpleScene");
}

}  // namespace
}  // namespace ff
