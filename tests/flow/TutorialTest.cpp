/*
 * A tutorial of four panels is driven from a small scene by moving the player, raising the punch
 * control's release event and raising hits on the opponent. Each of these inputs advances the
 * lesson only at its own step: the move at 0, the release at 1 and the hits at 2. The fifth
 * counted hit shows the last panel and stores the tutorial as done. Panels can also be shown
 * directly or by a trigger volume, which is checked apart from that sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Body.hpp"
#include "combat/ShpereFist.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/Tutorial.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/testing/TestWorld.hpp"
#include "player/HandsButton.hpp"
#include "support/Frame.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

using test::kFrame;

// Four panels, the punch control, the opponent's body, the player at its
// start point, a round manager to tell, and a trigger that shows panel 2.
const char* const kLessonScene = R"({"objects": [
  {"name": "Home", "id": "home"},
  {"name": "Player", "id": "player"},
  {"name": "Enemy", "id": "enemy", "position": [0, 0, 3], "components": [{"type": "Body"}]},
  {"name": "Punch", "id": "punch", "components": [{"type": "HandsButton"}]},
  {"name": "Round", "components": [{"type": "RoundManager", "configs": [{"enemyName": "One"}]}]},
  {"name": "Lessons", "components": [{"type": "Tutorial", "steps": ["#p0", "#p1", "#p2", "#p3"],
     "handsButton": "#punch", "enemy": "#enemy", "playerTransform": "#player", "playerHomePoint": "#home"}],
   "children": [{"name": "P0", "id": "p0", "active": false}, {"name": "P1", "id": "p1", "active": false},
                {"name": "P2", "id": "p2", "active": false}, {"name": "P3", "id": "p3", "active": false}]},
  {"name": "Trigger", "position": [5, 0, 0],
   "components": [{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}, {"type": "TutorialTrigger", "step": 2}]}
]})";

// Loads the lesson scene and runs one frame, after which panel 0 is up. Input events are raised on
// the components themselves, so the scene needs no canvas and no fists.
class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterSceneText(world, "Lessons", kLessonScene);
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on with
        // the pointers below still null.
        ASSERT_TRUE(world.LoadScene("Lessons")) << test::LastError(world);
        tutorial = world->FindFirst<Tutorial>();
        player = &world->FindObject("Player")->GetNode();
        world.Step(kFrame);
    }
    // Which panels are shown, as "0", "13" or "".
    std::string Shown() {
        // The indices are appended in rising order, so one string comparison checks both that the
        // right panel is up and that the other three are down.
        std::string out;
        for (int i = 0; i < 4; ++i)
            if (world->FindObject("P" + std::to_string(i))->ActiveSelf()) out += std::to_string(i);
        return out;
    }
    void Release() { world->FindFirst<HandsButton>()->PointerUpHandler.Raise(); }
    void Hit() {
        Body* body = world->FindObject("Enemy")->GetComponent<Body>();
        body->TakeHitHandler.Raise(*body, 5, Vec3{});
    }
    int WrongIndexLines() { return world.Log().Count("Wrong index in tutorial"); }

    TestWorld world;
    Tutorial* tutorial = nullptr;
    Node* player = nullptr;
};

TEST_F(TutorialTest, MovingReleasingAndFiveHitsWalkThroughThePanelsAndWinTheTutorial) {
    EXPECT_EQ(Shown(), "0");
    Release();                            // at step 0: nothing
    Hit();                                // before step 2: not counted
    // The distance must be greater than 1.0, not equal to it; the 1.001 further down is the first
    // move that counts.
    player->SetWorldPosition({1, 0, 0});  // exactly 1.0 from home is not a move
    world.Step(kFrame);
    EXPECT_EQ(tutorial->CurrentStep(), 0);
    EXPECT_EQ(tutorial->EnemyTakeHitCount(), 0);

    player->SetWorldPosition({1.001f, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(tutorial->CurrentStep(), 1);
    EXPECT_EQ(Shown(), "1");
    player->SetWorldPosition({0, 0, 0});  // coming back changes nothing
    world.Step(kFrame);
    EXPECT_EQ(tutorial->CurrentStep(), 1);

    // The hits are not counted at step 1 either, so the five needed later start from zero.
    Hit();
    EXPECT_EQ(tutorial->EnemyTakeHitCount(), 0);
    Release();
    EXPECT_EQ(tutorial->CurrentStep(), 2);
    EXPECT_EQ(Shown(), "2");
    Release();  // at step 2: nothing
    EXPECT_EQ(tutorial->CurrentStep(), 2);

    // Four hits leave the panel and the stored flag as they were; the fifth changes both.
    for (int i = 0; i < 4; ++i)
        Hit();
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Tutorial), 0);
    Hit();
    EXPECT_EQ(Shown(), "3");
    EXPECT_EQ(tutorial->CurrentStep(), 3);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Tutorial), 1);
    EXPECT_EQ(WrongIndexLines(), 0);

    // A sixth hit before the freeze: no panel 4, panel 3 stays, and the win is told again.
    world.Store().SetInt(ProgressKeys::Tutorial, 0);
    Hit();
    // The step moves past the last index, 3, although there is no panel for it. The failed lookup
    // logs one line and hides nothing.
    EXPECT_EQ(tutorial->CurrentStep(), 4);
    EXPECT_EQ(WrongIndexLines(), 1);
    EXPECT_EQ(Shown(), "3");
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Tutorial), 1);
}

TEST_F(TutorialTest, ShowStepShowsOnePanelAloneAndIgnoresAStepPastTheList) {
    tutorial->ShowStep(2);
    EXPECT_EQ(Shown(), "2");
    // With four panels, 4 is the first index outside the list. It must leave panel 2 up instead of
    // clearing the screen.
    tutorial->ShowStep(4);
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(WrongIndexLines(), 1);
    tutorial->Hide();
    EXPECT_EQ(Shown(), "");
}

TEST_F(TutorialTest, ATriggerShowsItsPanelForWhateverEntersAndRemovesItself) {
    // Created inactive so that the body is already kinematic and the sphere has its radius when
    // the object goes live.
    SceneObject& box = world->CreateObject("Crate", nullptr, false);
    auto& body = box.AddComponent<PhysicsBody>();
    body.isKinematic = true;
    box.AddComponent<SphereCollider>().radius = 0.3f;
    box.SetActive(true);
    // One frame at the origin first, so that the crate enters the trigger by a move and does not
    // start inside it.
    world.Step(kFrame);
    box.GetNode().SetWorldPosition({5, 0, 0});
    world.Steps(3, kFrame);
    EXPECT_EQ(Shown(), "2");
    // The trigger shows its panel without moving the lesson on, so the player still has to make
    // the first step.
    EXPECT_EQ(tutorial->CurrentStep(), 0);
    EXPECT_EQ(world->FindObject("Trigger"), nullptr);
}

}  // namespace
}  // namespace ff
