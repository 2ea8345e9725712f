/*
 * Checks a camera that keeps its distance to a target and closes any gap by a share of it each
 * frame. The distance is taken when the camera becomes active, so the rig sets everything up on an
 * inactive camera and activates it last. Tests then move the target, step the world and compare
 * the camera's position.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestWorld.hpp"
#include "presentation/CameraFollow.hpp"

namespace ff {
namespace {

struct Rig {
    explicit Rig(float followSpeed) {
        World& w = world.GetWorld();
        target = &w.CreateObject("Player");
        target->GetNode().SetWorldPosition({1, 0, 0});
        camera = &w.CreateObject("Camera", nullptr, false);
        camera->GetNode().SetWorldPosition({1, 8, -4});
        follow = &camera->AddComponent<CameraFollow>();
        follow->targer = target->GetNode();
        follow->followSpeed = followSpeed;
        // Activation fixes the offset: (1, 8, -4) minus (1, 0, 0) is (0, 8, -4).
        camera->SetActive(true);
    }
    Vec3 CameraAt() const { return camera->GetNode().WorldPosition(); }

    TestWorld world;
    SceneObject* target = nullptr;
    SceneObject* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST(CameraFollow, CatchesUpByFrameTimeTimesSpeedOfTheGapToTheOffsetTakenWhenActive) {
    Rig rig(5.0f);
    rig.target->GetNode().SetWorldPosition({3, 0, 1});
    // The factor is 0.1 × 5 = 0.5, so x goes from 1 to 2 and z from -4 to -3.5.
    rig.world.Step(0.1f);  // half the gap to (3, 8, -3)
    EXPECT_NEAR(rig.CameraAt().x, 2.0f, 1e-5f);
    EXPECT_NEAR(rig.CameraAt().y, 8.0f, 1e-5f);
    EXPECT_NEAR(rig.CameraAt().z, -3.5f, 1e-5f);
    // Here the factor is 0.5 × 5 = 2.5; it is capped at 1, so the camera does not overshoot.
    rig.world.Step(0.5f);  // a factor of 1 or more lands on the goal
    EXPECT_NEAR(rig.CameraAt().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rig.CameraAt().z, -3.0f, 1e-5f);

    // Re-activated, it keeps the distance it has then.
    rig.camera->SetActive(false);
    // The new offset is (3, 9, -6) minus (3, 0, 1), or (0, 9, -7), which puts the goal at (4, 9,
    // -6) once the target has moved.
    rig.camera->GetNode().SetWorldPosition({3, 9, -6});
    rig.camera->SetActive(true);
    rig.target->GetNode().SetWorldPosition({4, 0, 1});
    rig.world.Step(0.5f);
    EXPECT_NEAR(rig.CameraAt().x, 4.0f, 1e-5f);
    EXPECT_NEAR(rig.CameraAt().y, 9.0f, 1e-5f);
    EXPECT_NEAR(rig.CameraAt().z, -6.0f, 1e-5f);
}

TEST(CameraFollow, StandsStillWithoutSpeedTimeOrTarget) {
    Rig still(0.0f);
    still.target->GetNode().SetWorldPosition({5, 0, 5});
    still.world.Step(0.5f);
    EXPECT_NEAR(still.CameraAt().x, 1.0f, 1e-6f);

    Rig paused(5.0f);
    paused.world->GetTime().SetTimeScale(0.0f);
    paused.target->GetNode().SetWorldPosition({5, 0, 5});
    paused.world.Step(0.5f);
    EXPECT_NEAR(paused.CameraAt().x, 1.0f, 1e-6f);

    Rig orphan(5.0f);
    // The target is destroyed while the camera still refers to it; the camera must then hold its
    // place over further frames.
    orphan.world->Destroy(*orphan.target);
    orphan.world.Step(0.1f);
    orphan.world.Step(0.1f);
    EXPECT_NEAR(orphan.CameraAt().z, -4.0f, 1e-6f);
}

}  // namespace
}  // namespace ff
