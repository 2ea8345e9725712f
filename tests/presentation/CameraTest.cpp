/*
 * Checks a camera that glides to a viewpoint over a set time, and again the following camera with
 * other numbers. A glide takes its first step inside the request, goes on once per frame, and
 * raises its end events one frame after landing. The fixture listens to both events, the shared
 * signal and the one bound to the camera, and counts them. Most glide tests compare the camera's
 * pose with one of two fixed points and then check those counts.
 */
#include <gtest/gtest.h>

#include "platform/core/MathHelpers.hpp"
#include "platform/testing/TestWorld.hpp"
#include "presentation/CameraFollow.hpp"
#include "presentation/SmoothStepCamera.hpp"

namespace ff {
namespace {

// At this frame length a half-second glide takes 0.5 × 30 = 15 steps.
constexpr float k30Fps = 1.0f / 30.0f;

// Counts the end events of glides: the shared signal and the scene's bound event.
class Arrivals : public Component {
  public:
    // Kept as two counters so that a test can tell if one event fired twice and the other not at
    // all.
    int shared = 0;
    int bound = 0;
    void OnShared() { ++shared; }
    void OnBound() { ++bound; }
    Connection sharedConnection, boundConnection;
};

class SmoothStepCameraTest : public ::testing::Test {
  protected:
    SmoothStepCameraTest() {
        SceneObject& cam = world->CreateObject("Camera");
        cam.GetNode().SetWorldPosition({0, 10, -10});
        camera = &cam.AddComponent<SmoothStepCamera>();
        a = &MakePoint("A", {4, 2, 0}, {0, 90, 0});
        b = &MakePoint("B", {-4, 6, 2}, {30, 0, 0});
        arrivals = &world->CreateObject("Arrivals").AddComponent<Arrivals>();
        // Subscribing takes the world as an argument, since the signal belongs to the class and
        // not to one camera.
        arrivals->sharedConnection =
            SmoothStepCamera::OnMovementFinished.Subscribe(world.GetWorld(), arrivals, &Arrivals::OnShared);
        arrivals->boundConnection = camera->CameraFinishMoveHandler.AddListener(arrivals, &Arrivals::OnBound);
        // Runs one ordinary frame first, so that a request made straight afterwards already has a
        // frame time for the step it takes inside the call.
        world.Step(k30Fps);
    }

    Node& MakePoint(const char* name, Vec3 position, Vec3 euler) {
        Node& node = world->CreateObject(name).GetNode();
        node.SetWorldPositionAndRotation(position, Quat::Euler(euler));
        return node;
    }
    Vec3 Position() const { return camera->GetNode().WorldPosition(); }
    // Compares position and rotation, with a small tolerance for the position. Tests that need an
    // exact landing compare positions directly.
    bool At(const Node& target) const {
        return Distance(Position(), target.WorldPosition()) < 1e-5f &&
               SameRotation(camera->GetNode().WorldRotation(), target.WorldRotation());
    }

    TestWorld world;
    SmoothStepCamera* camera = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Arrivals* arrivals = nullptr;
};

TEST_F(SmoothStepCameraTest, AHalfSecondGlideAtThirtyFramesLandsOnTheFifteenthStepAndTellsAFrameLater) {
    // The request counts as step 1, so t is 1/15 here and 14/15 after the loop.
    camera->SetNewCameraTransform(a);  // step 1, inside the call
    EXPECT_FALSE(At(*a));
    EXPECT_GT(Distance(Position(), Vec3{0, 10, -10}), 0.0f);
    for (int step = 2; step <= 14; ++step)
        world.Step(k30Fps);
    EXPECT_NE(Position(), a->WorldPosition());  // close, each step blends from where it is
    world.Step(k30Fps);                         // step 15: t reaches 1, so it lands exactly
    EXPECT_EQ(Position(), a->WorldPosition());
    EXPECT_TRUE(At(*a));
    EXPECT_EQ(arrivals->shared + arrivals->bound, 0);
    // Landing and finishing are separate: the camera is at its goal but counts as moving until the
    // next frame raises the events.
    EXPECT_TRUE(camera->IsMoving());
    world.Step(k30Fps);
    EXPECT_EQ(arrivals->shared, 1);
    EXPECT_EQ(arrivals->bound, 1);
    EXPECT_FALSE(camera->IsMoving());
    // The target stays set after the glide has ended.
    EXPECT_EQ(camera->CurrentTarget().Get(), a);
}

TEST_F(SmoothStepCameraTest, AGlideOfNoLengthLandsInTheCallEvenWithTimeFrozen) {
    camera->moveTime = 0.0f;
    world->GetTime().SetTimeScale(0.0f);
    // Steps once after freezing, so that the frame time the request sees is already zero. A move
    // time of 0 must land regardless, and the events need only another frame, not any game time.
    world.Step(k30Fps);
    camera->SetNewCameraTransform(b);
    EXPECT_TRUE(At(*b));
    world.Step(k30Fps);
    EXPECT_EQ(arrivals->shared, 1);
    EXPECT_EQ(arrivals->bound, 1);
}

TEST_F(SmoothStepCameraTest, FrozenTimeHoldsAGlideAndANewRequestReplacesItWithoutItsEvents) {
    world->GetTime().SetTimeScale(0.0f);
    world.Step(k30Fps);
    camera->SetNewCameraTransform(a);
    world.RunFor(1.0f, 30.0f);
    EXPECT_EQ(Position(), (Vec3{0, 10, -10}));
    world->GetTime().SetTimeScale(1.0f);
    // Five steps leave the glide to A unfinished when B replaces it. The following second is
    // enough for B's 15 steps and its events, so a count of 1 means that A's events never fired.
    world.Steps(5, k30Fps);
    camera->SetNewCameraTransform(b);
    world.RunFor(1.0f, 30.0f);
    EXPECT_TRUE(At(*b));
    EXPECT_EQ(arrivals->shared, 1);
    EXPECT_EQ(arrivals->bound, 1);
    EXPECT_EQ(camera->CurrentTarget().Get(), b);
}

TEST_F(SmoothStepCameraTest, WithoutATargetItUsesTheDefaultViewpointOrIgnoresTheRequest) {
    camera->SetNewCameraTransform(a);
    world.Steps(3, k30Fps);
    // With neither an argument nor a default viewpoint the request changes nothing, and the
    // running glide still reports its end.
    camera->SetNewCameraTransform();  // no default: the glide to A goes on
    world.RunFor(1.0f, 30.0f);
    EXPECT_TRUE(At(*a));
    EXPECT_EQ(arrivals->shared, 1);

    camera->defaultCameraTransform = b;
    camera->SetNewCameraTransform();
    world.RunFor(1.0f, 30.0f);
    EXPECT_TRUE(At(*b));
    // The counter runs on from the first glide, so 2 means one more arrival.
    EXPECT_EQ(arrivals->shared, 2);
}

TEST(CameraFollow, KeepsItsOffsetFromActivationAndClosesTheGapBySpeedTimesFrameTime) {
    struct Case {
        float followSpeed;
        float frame;
        float expectedX;  // after the target moved from x 0 to x 10 and one frame ran
    };
    // Speed times frame time gives factors of 0, 0.5, 1 and 4 on a gap of 10. The last is capped
    // at 1, so it also ends at 10 and not at 40.
    for (const Case c : {Case{0.0f, 0.1f, 0.0f}, Case{5.0f, 0.1f, 5.0f}, Case{10.0f, 0.1f, 10.0f},
                         Case{40.0f, 0.1f, 10.0f}}) {
        SCOPED_TRACE(c.followSpeed);
        TestWorld world;
        Node& target = world->CreateObject("Target").GetNode();
        // Created inactive so that target and speed are set before activation takes the offset.
        SceneObject& cam = world->CreateObject("Camera", nullptr, false);
        cam.GetNode().SetWorldPosition({0, 5, -6});
        auto& follow = cam.AddComponent<CameraFollow>();
        follow.targer = &target;
        follow.followSpeed = c.followSpeed;
        cam.SetActive(true);
        EXPECT_EQ(follow.Offset(), (Vec3{0, 5, -6}));
        target.SetWorldPosition({10, 0, 0});
        world.Step(c.frame);
        EXPECT_NEAR(cam.GetNode().WorldPosition().x, c.expectedX, 1e-4f);
        EXPECT_NEAR(cam.GetNode().WorldPosition().y, 5.0f, 1e-4f);
    }
}

TEST(CameraFollow, ReanchorsAtTheCurrentDistanceWhenSwitchedBackOn) {
    TestWorld world;
    Node& target = world->CreateObject("Target").GetNode();
    SceneObject& cam = world->CreateObject("Camera");
    cam.GetNode().SetWorldPosition({0, 5, -6});
    auto& follow = cam.AddComponent<CameraFollow>();
    follow.targer = &target;
    follow.followSpeed = 100.0f;
    // Switching the component itself off and on must renew the offset, just as switching its whole
    // object does.
    follow.SetEnabled(false);
    cam.GetNode().SetWorldPosition({0, 3, -2});
    follow.SetEnabled(true);
    target.SetWorldPosition({1, 0, 1});
    world.Step(0.1f);
    // The renewed offset (0, 3, -2) plus the target at (1, 0, 1) gives this point; the earlier (0,
    // 5, -6) would have given (1, 5, -5). The factor of 100 × 0.1 = 10 is capped at 1, so one
    // frame is enough to arrive.
    EXPECT_EQ(cam.GetNode().WorldPosition(), (Vec3{1, 3, -1}));
}

}  // namespace
}  // namespace ff
