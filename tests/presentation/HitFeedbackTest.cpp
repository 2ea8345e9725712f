/*
 * Checks the camera shake, mesh flash and short game hold that follow blows in a fight. The
 * fixture loads the Fight scene and raises the hit and knockout events by hand, so each test
 * controls the damage exactly. The last test punches through pointer input instead and records the
 * events the fight itself raises. Effects are read from the camera, the meshes and the world's
 * time after each step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/FightEvents.hpp"
#include "common/ProgressKeys.hpp"
#include "common/SettingsKeys.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraMath.hpp"
#include "platform/render/RenderViews.hpp"
#include "platform/testing/TestWorld.hpp"
#include "presentation/HitFeedback.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// The strongest flash on the fighter's meshes.
float FlashOn(SceneObject& fighter) {
    // A fighter can have several meshes, so the highest flash stands for the whole fighter. With
    // no meshes the result is 0, the same as no flash.
    std::vector<MeshView*> meshes;
    fighter.GetComponentsInChildren(meshes);
    float most = 0.0f;
    for (const MeshView* m : meshes)
        most = std::max(most, m->Flash());
    return most;
}

// The length drops the direction, so a test can hold the shake against a limit whichever way it
// points.
float ShakeOf(const Camera& camera) {
    return camera.shakeOffset.Length();
}

class HitFeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.LoadScene("Fight"));
        world.Steps(3, kFrame);
        camera = Camera::Main(world.GetWorld());
        enemy = world->FindObject("Enemy");
        player = world->FindObject("Player");
        // The tests use these pointers unchecked, so a missing object has to stop here.
        ASSERT_TRUE(camera && enemy && player);
    }
    void Hit(SceneObject& struck, int32_t dmg) {
        FightEvents::HitHandler.Raise(world.GetWorld(), struck, dmg);
    }

    TestWorld world;
    Camera* camera = nullptr;
    SceneObject* enemy = nullptr;
    SceneObject* player = nullptr;
};

// The shake moves only the drawn view: where the game measures things on
// screen (flying texts, the fight kept in view) stays put.
TEST_F(HitFeedbackTest, AHeavyBlowShakesTheDrawnViewAndFlashesTheStruckFighterForAMoment) {
    Hit(*enemy, 13);  // below the threshold: felt as nothing
    world.Step(kFrame);
    EXPECT_EQ(ShakeOf(*camera), 0.0f);
    EXPECT_EQ(FlashOn(*enemy), 0.0f);

    // Taken before the blow and compared during the shake. The match is exact, so even a small
    // leak of the shake into WorldToScreen fails the test.
    const Vec3 onScreen = camera->WorldToScreen(enemy->GetNode().WorldPosition());
    Hit(*enemy, 20);
    // Read before any step: the flash must be there as soon as the event has been raised.
    EXPECT_GT(FlashOn(*enemy), 0.3f);
    EXPECT_EQ(FlashOn(*player), 0.0f);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_GT(ShakeOf(*camera), 0.0f);
    EXPECT_LT(ShakeOf(*camera), 0.06f) << "subtle";
    EXPECT_NE(camera->DrawnView().position, camera->View().position);
    EXPECT_EQ(camera->WorldToScreen(enemy->GetNode().WorldPosition()), onScreen);
    EXPECT_GT(world->GetTime().FrameTime(), 0.0f) << "no hit-stop for a plain blow";

    world.RunFor(0.3f);
    EXPECT_EQ(ShakeOf(*camera), 0.0f);
    EXPECT_EQ(FlashOn(*enemy), 0.0f);
    EXPECT_EQ(camera->DrawnView().position, camera->View().position);
}

TEST_F(HitFeedbackTest, AKnockoutShakesAndFlashesHarderAndHoldsTheGameForAFewFrames) {
    FightEvents::KnockoutHandler.Raise(world.GetWorld(), *player);
    EXPECT_GT(FlashOn(*player), 0.6f);
    int held = 0;
    float strongest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        world.Step(kFrame);
        // A held frame reports a frame time of exactly 0 although the world was stepped by kFrame.
        if (world->GetTime().FrameTime() == 0.0f) ++held;
        strongest = std::max(strongest, ShakeOf(*camera));
    }
    EXPECT_GE(held, 3);
    EXPECT_LE(held, 6);
    // 0.06 is also the upper limit for the plain blow above, so the two strengths cannot overlap.
    EXPECT_GT(strongest, 0.06f);
    world.RunFor(0.5f);
    EXPECT_EQ(ShakeOf(*camera), 0.0f);
}

TEST_F(HitFeedbackTest, TurnedOffInTheSettingsBlowsShowNothing) {
    // Stored after the scene has loaded, so the setting has to take effect without a reload.
    world.Store().SetInt(SettingsKeys::HitFeedbackOff, 1);
    Hit(*enemy, 30);
    FightEvents::KnockoutHandler.Raise(world.GetWorld(), *enemy);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(ShakeOf(*camera), 0.0f);
    EXPECT_EQ(FlashOn(*enemy), 0.0f);
    // A knockout would hold the game here, so a running frame time shows that the hold is switched
    // off along with the shake and flash.
    EXPECT_GT(world->GetTime().FrameTime(), 0.0f);
}

// The fight's own blows raise the events: a body's damaging hits and a
// fighter's knockout.
class BlowRecorder : public Component {
  public:
    std::vector<int32_t> hits;
    std::vector<std::string> knockouts;
    // Call this once the component has been added to an object, since both subscriptions are made
    // in its own world.
    void Listen() {
        hitConnection = FightEvents::HitHandler.Subscribe(GetWorld(), this, &BlowRecorder::OnHit);
        knockoutConnection =
            FightEvents::KnockoutHandler.Subscribe(GetWorld(), this, &BlowRecorder::OnKnockout);
    }

  private:
    void OnHit(SceneObject&, int32_t dmg) { hits.push_back(dmg); }
    void OnKnockout(SceneObject& fighter) { knockouts.push_back(fighter.name); }
    Connection hitConnection;
    Connection knockoutConnection;
};

TEST(HitFeedback, AFightsRealBlowsShakeTheCameraAndAKnockoutHoldsTheGame) {
    TestWorld world;
    // Stored before LoadScene, so the value is there when the scene starts up.
    world.Store().SetInt(ProgressKeys::ForceLevel, 5);
    ASSERT_TRUE(world.LoadScene("Fight"));
    auto& recorder = world->CreateObject("Recorder").AddComponent<BlowRecorder>();
    recorder.Listen();
    const Camera* camera = Camera::Main(world.GetWorld());
    bool shook = false, held = false;
    // A punch is 54 frames pressed and 36 released, 90 in all. The loop stops after the punch that
    // brings a knockout, or after 20 punches, which is 1800 frames.
    for (int punch = 0; punch < 20 && recorder.knockouts.empty(); ++punch) {
        world.PointerDown(540, 600);
        for (int i = 0; i < 54; ++i) {
            world.Step(kFrame);
            // The shake dies away again, so one frame with an offset is remembered for the check
            // at the end.
            shook = shook || camera->shakeOffset.Length() > 0.0f;
        }
        world.PointerUp(540, 600);
        for (int i = 0; i < 36; ++i) {
            world.Step(kFrame);
            shook = shook || camera->shakeOffset.Length() > 0.0f;
            held = held || world->GetTime().IsHolding();
        }
    }
    // Without a recorded hit the checks below would say nothing about the feedback, so the test
    // ends here.
    ASSERT_FALSE(recorder.hits.empty());
    EXPECT_FALSE(recorder.knockouts.empty());
    EXPECT_TRUE(shook);
    EXPECT_TRUE(held);
}

}  // namespace
}  // namespace ff
