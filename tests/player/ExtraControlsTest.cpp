/*
 * Exercises the controls and visuals around the fists: keyboard and joystick input, the
 * single-hand button, the two-fist cheat, arm lines, trails and the boost marker. Each test builds
 * its own world, gets its fists from the rig helpers, wires the component's pointers and then
 * feeds input between frames. Whether a fist is held is read from its body, which is kinematic
 * during a pull and dynamic once let go, while velocity tells a real throw from a mere release.
 * Several tests also switch a component or object off midway to see what becomes of the work in
 * progress.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderViews.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/BoosterView.hpp"
#include "player/DoublePucnhCheat.hpp"
#include "player/FistTrail.hpp"
#include "player/HandButton.hpp"
#include "player/Lines.hpp"
#include "player/SphereInputController.hpp"
#include "support/FightRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::FistRig;

using test::kFrame;

// Only the side varies: callers that need a pair use 0.4 for the right fist and -0.4 for the left.
FistRig FistAt(World& world, float x) {
    test::FistSetup setup;
    setup.handsPosition = {x, 1.15f, 0};
    return test::MakeFist(world, setup);
}

TEST(SphereInputController, KeysChargeAndThrowEachFistAndTheJoystickWalksTheBody) {
    TestWorld world;
    FistRig right = FistAt(world.GetWorld(), 0.4f);
    FistRig left = FistAt(world.GetWorld(), -0.4f);
    test::BodyRig body = test::MakeBody(world.GetWorld(), {0, 0, 0});
    body.body->movingSpeed = 2.0f;
    SceneObject& ui = world->CreateObject("Ui", nullptr, false);
    auto& stick = ui.AddComponent<Joystick>();
    auto& controller = ui.AddComponent<SphereInputController>();
    controller.movingSpeed = 1.5f;
    controller.joystick = &stick;
    controller.body = body.body;
    controller.rightHand = right.fist;
    controller.leftHand = left.fist;
    controller.pullForce = 1.0f;
    controller.punchForce = 450.0f;
    // The object was created inactive, so all the references and forces above are in place before
    // the controller becomes active.
    ui.SetActive(true);
    world.Step(0.1f);

    // E starts three frames ahead of Q. When the charges are compared, the right fist has been
    // pulled for about twice as long as the left, which is why its progress must be greater.
    world.KeyDown(Key::E);
    world.Steps(3, kFrame);
    world.KeyDown(Key::Q);
    world.Steps(3, kFrame);
    EXPECT_TRUE(right.body->IsKinematic());
    EXPECT_TRUE(left.body->IsKinematic());
    EXPECT_GT(right.fist->ForceChargeProgress(), left.fist->ForceChargeProgress());
    // Letting go of one key must free its own fist only; the left one stays held until Q is
    // released as well.
    world.KeyUp(Key::E);
    world.Step(kFrame);
    EXPECT_FALSE(right.body->IsKinematic());
    EXPECT_TRUE(left.body->IsKinematic());
    world.KeyUp(Key::Q);
    world.Step(kFrame);
    EXPECT_FALSE(left.body->IsKinematic());

    // Axis × the controller's factor × the body's own speed.
    world.SetJoystick(stick, 0.0f, 0.5f);
    world.Step(0.1f);
    // That is 0.15 units along z from a standing start at 0.
    EXPECT_NEAR(body.object->GetNode().WorldPosition().z, 0.5f * 1.5f * 2.0f * 0.1f, 1e-5f);
}

TEST(HandButton, HoldPullsWithSevenAndTheReleaseThrowsEvenAfterADisabledSpell) {
    TestWorld world;
    FistRig rig = FistAt(world.GetWorld(), 0.0f);
    SceneObject& canvas = world->CreateObject("Canvas", nullptr, false);
    canvas.AddComponent<Canvas>();
    SceneObject& area = world->CreateObject("Button", &canvas);
    auto& rect = area.AddComponent<UiRect>();
    rect.size = {400, 400};
    auto& button = area.AddComponent<HandButton>();
    button.fist = rig.fist;
    // The fist reference is set while the canvas is still inactive, and the frame that follows
    // lets everything start before the press arrives.
    canvas.SetActive(true);
    world.Step(kFrame);

    world.PointerDown(540, 960);
    world.Step(kFrame);
    // A full-speed pull from the rest point: 3 × 7 × frame time, at once in the press.
    EXPECT_NEAR(0.7f - rig.object->GetNode().LocalPosition().z, 21.0f * kFrame, 1e-5f);
    // Disabling the button stops the pull but does not let go: the fist stays exactly where it was
    // for the next five frames.
    button.SetEnabled(false);
    world.Step(kFrame);
    const float held = rig.object->GetNode().LocalPosition().z;
    world.Steps(5, kFrame);
    EXPECT_FLOAT_EQ(rig.object->GetNode().LocalPosition().z, held);
    button.SetEnabled(true);
    world.PointerUp(540, 960);
    world.Step(kFrame);
    EXPECT_FALSE(rig.body->IsKinematic());
    // The release has already made the body dynamic; this extra 0.02 s gives physics time to turn
    // the throw into velocity.
    world.Step(0.02f);
    EXPECT_GT(rig.body->Velocity().z, 10.0f);
}

TEST(DoublePucnhCheat, WithCheatsOnPullsBothFistsForASecondOfGameTimeThenThrowsBoth) {
    TestWorld world;
    FistRig right = FistAt(world.GetWorld(), 0.4f);
    FistRig left = FistAt(world.GetWorld(), -0.4f);
    SceneObject& o = world->CreateObject("Cheat", nullptr, false);
    auto& cheat = o.AddComponent<DoublePucnhCheat>();
    cheat.fist1 = right.fist;
    cheat.fist2 = left.fist;
    o.SetActive(true);
    world.Step(kFrame);

    // The cheat flag has not been turned on yet, so the key must do nothing. It is released again
    // below so that the next KeyDown is a fresh press.
    world.KeyDown(Key::G);
    world.Step(kFrame);
    EXPECT_FALSE(right.body->IsKinematic()) << "a played game has no cheats";
    world.KeyUp(Key::G);
    world.Step(kFrame);

    world->SetCheatsEnabled(true);
    world.KeyDown(Key::G);
    world.Step(kFrame);
    EXPECT_TRUE(right.body->IsKinematic());
    EXPECT_TRUE(left.body->IsKinematic());
    // Two seconds pass with game time stopped, longer than the whole one-second pull. The fists
    // would already be free if the pull were measured in real time.
    world->GetTime().SetTimeScale(0.0f);  // paused: the charge waits
    world.RunFor(2.0f);
    EXPECT_TRUE(right.body->IsKinematic());
    world->GetTime().SetTimeScale(1.0f);
    // Only the first frame and this 0.9 s count towards the second, so the fists are still held.
    // The next 0.2 s carries game time past 1.0 and brings the throw.
    world.RunFor(0.9f);
    EXPECT_TRUE(right.body->IsKinematic());
    world.RunFor(0.2f);
    EXPECT_FALSE(right.body->IsKinematic());
    EXPECT_FALSE(left.body->IsKinematic());
    EXPECT_GT(right.body->Velocity().z, 20.0f);
}

TEST(DoublePucnhCheat, SwitchedOffMidPullItLetsBothFistsGoWithoutABlow) {
    TestWorld world;
    FistRig right = FistAt(world.GetWorld(), 0.4f);
    FistRig left = FistAt(world.GetWorld(), -0.4f);
    SceneObject& o = world->CreateObject("Cheat");
    auto& cheat = o.AddComponent<DoublePucnhCheat>();
    cheat.fist1 = right.fist;
    cheat.fist2 = left.fist;
    world->SetCheatsEnabled(true);
    world.Step(kFrame);
    world.KeyDown(Key::G);
    world.RunFor(0.5f);
    ASSERT_TRUE(right.body->IsKinematic());
    // Halfway through the one-second pull the object goes off and on again with no frame between,
    // so the checks right after it see what the switch itself did.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FALSE(right.body->IsKinematic());
    EXPECT_FALSE(left.body->IsKinematic());
    // Long enough for the abandoned pull to have reached its end. A throw would show as a speed
    // above 20, as in the test before, so staying below 5 means none was made.
    world.RunFor(1.0f);
    EXPECT_LT(right.body->Velocity().Length(), 5.0f) << "no throw came after";
}

TEST(FistVisuals, ATrailCutShortBySwitchingItsFistOffStopsEmitting) {
    TestWorld world;
    FistRig rig = FistAt(world.GetWorld(), 0.4f);
    auto& trail = rig.object->AddComponent<TrailView>();
    rig.object->AddComponent<FistTrail>().time = 0.3f;
    world.Step(kFrame);
    rig.fist->Punch(0.0f);
    // The trail is meant to last 0.3 s, so it is still emitting here and its own timer has not had
    // the chance to stop it. Switching the fist off must do that instead.
    world.RunFor(0.1f);
    ASSERT_TRUE(trail.IsEmitting());
    rig.object->SetActive(false);
    rig.object->SetActive(true);
    EXPECT_FALSE(trail.IsEmitting());
}

TEST(FistVisuals, ArmsFollowTheFistsTrailsFlashAfterPunchesAndTheBoostMarkerFollowsBoosts) {
    TestWorld world;
    FistRig rig = FistAt(world.GetWorld(), 0.4f);
    SceneObject& marker = world->CreateObject("Boost", rig.object, false);
    auto& trail = rig.object->AddComponent<TrailView>();
    rig.object->AddComponent<FistTrail>().time = 0.3f;
    rig.object->AddComponent<BoosterView>().view = &marker;
    SceneObject& arms = world->CreateObject("Arms", nullptr, false);
    auto& line = arms.AddComponent<LineView>();
    auto& lines = arms.AddComponent<Lines>();
    SceneObject& shoulder = world->CreateObject("Shoulder");
    shoulder.GetNode().SetLocalPosition({0.4f, 1.4f, 0});
    lines.rightLine = &line;
    lines.rightHand = &rig.object->GetNode();
    lines.rightHandPivot = &shoulder.GetNode();
    arms.SetActive(true);
    world.Step(kFrame);

    ASSERT_EQ(line.points.size(), 2u);
    // The line runs from the shoulder pivot to the fist, in world space and in that order.
    EXPECT_EQ(line.points[0], (Vec3{0.4f, 1.4f, 0}));
    EXPECT_EQ(line.points[1], rig.object->GetNode().WorldPosition());

    // Runs are not merged: the first punch's run switches the trail off.
    rig.fist->Punch(0.0f);
    EXPECT_TRUE(trail.IsEmitting());
    world.RunFor(0.1f);
    rig.fist->Punch(0.0f);
    world.RunFor(0.15f);
    EXPECT_TRUE(trail.IsEmitting());
    // The first punch was 0.35 s ago and the second 0.25 s ago. The first run's 0.3 s are over and
    // end the trail, although the second run would have lasted until 0.4 s.
    world.RunFor(0.1f);
    EXPECT_FALSE(trail.IsEmitting());

    rig.fist->BoostDamage(2.0f, 0.5f);
    // The shorter boost starts last but ends first. At 0.25 s it is over while the 0.5 s one is
    // only half done, and the marker is already hidden.
    rig.fist->BoostDamage(2.0f, 0.2f);
    EXPECT_TRUE(marker.ActiveSelf());
    world.RunFor(0.25f);
    EXPECT_FALSE(marker.ActiveSelf());  // the first boost to end hides it
}

}  // namespace
}  // namespace ff
