/*
 * Tests the touch control that picks one of two fists, pulls it while the finger is down and
 * throws it on release. The fixture builds a scene with both fists, a player, an enemy and a
 * full-screen punch area, and a listener notes the state of the right fist at each press and
 * release event. The fist is chosen either from the enemy's side at the press or, in the drag
 * mode, from the joystick axis. Tests call Build first, then alternate input with frames, since
 * input takes effect when the world steps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/HandsButton.hpp"
#include "support/FightRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::FistRig;

using test::kFrame;
constexpr float kX = 540.0f;  // a press in the lower middle of the punch area
constexpr float kY = 600.0f;

// Notes, at each of the control's events, what the fists look like then.
class ControlEvents : public Component {
  public:
    HandsButton* button = nullptr;
    ShpereFist* right = nullptr;
    std::vector<std::string> lines;
    // Keeps the subscriptions to the button's two handlers together with the component they call.
    ConnectionList connections;
    // Only the right fist is noted, so the tests that compare these lines place the enemy at
    // positive x, where the right fist is the one chosen.
    void OnDown() { lines.push_back(std::string("down, right held ") + (Held(right) ? "yes" : "no")); }
    // Also notes whether the button still names a current fist, which shows that the choice is
    // cleared before listeners are told of the release.
    void OnUp() {
        lines.push_back(std::string("up, chosen ") + (button->CurrentFist() ? "yes" : "none") +
                        ", right held " + (Held(right) ? "yes" : "no"));
    }
    // A fist counts as held while its body is kinematic; a throw makes it dynamic again.
    static bool Held(ShpereFist* f) { return f->GetObject().GetComponent<PhysicsBody>()->IsKinematic(); }
};

// The punch area covers the whole portrait screen; the player stands at the
// origin, the enemy 2.5 ahead at a chosen x.
class HandsButtonTest : public ::testing::Test {
  protected:
    // Fills the current world and points the fixture's fields into it, so it is called once per
    // world and before any input. By default the enemy's side picks the fist; byMoving leaves the
    // choice to the drag, and invers swaps left and right.
    void Build(float enemyX, bool byMoving = false, bool invers = false) {
        World& w = world->GetWorld();
        test::FistSetup right;
        right.handsPosition = {0.4f, 1.15f, 0};
        rightFist = test::MakeFist(w, right);
        test::FistSetup left;
        left.handsPosition = {-0.4f, 1.15f, 0};
        leftFist = test::MakeFist(w, left);
        SceneObject& player = w.CreateObject("Player");
        SceneObject& enemy = w.CreateObject("Enemy");
        enemy.GetNode().SetLocalPosition({enemyX, 0, 2.5f});

        SceneObject& canvas = w.CreateObject("Canvas", nullptr, false);
        canvas.AddComponent<Canvas>();
        area = &w.CreateObject("PunchArea", &canvas);
        auto& rect = area->AddComponent<UiRect>();
        // Anchors at opposite corners with no extra size stretch the area over the whole canvas,
        // so a press anywhere on the screen lands on it.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.size = {0, 0};
        joystick = &area->AddComponent<Joystick>();
        button = &area->AddComponent<HandsButton>();
        button->rightFist = rightFist.fist;
        button->leftFist = leftFist.fist;
        button->player = &player.GetNode();
        button->enemy = &enemy.GetNode();
        button->selectHandByMoving = byMoving;
        button->inversLeftRight = invers;
        button->SetForces(1.0f, 450.0f);
        // Activated only after the fists, transforms and forces have been assigned.
        canvas.SetActive(true);

        events = &w.CreateObject("Events").AddComponent<ControlEvents>();
        events->button = button;
        events->right = rightFist.fist;
        events->connections.Add(button->PointerDownHandler.Subscribe(events, &ControlEvents::OnDown));
        events->connections.Add(button->PointerUpHandler.Subscribe(events, &ControlEvents::OnUp));
        // One frame without input lets the components start, so the tests' presses meet fists that
        // are ready to be pulled.
        world->Step(kFrame);
    }
    static bool Held(const FistRig& r) { return r.body->IsKinematic(); }
    // How far the fist is drawn back from its rest point at local z 0.7: zero at rest, growing
    // with the pull, and falling again as the fist flies forward.
    static float Pulled(const FistRig& r) { return 0.7f - r.object->GetNode().LocalPosition().z; }
    // Which fist is being held: "right", "left", "none" or "both".
    std::string HeldFist() const {
        const bool r = Held(rightFist);
        const bool l = Held(leftFist);
        return r && l ? "both" : r ? "right" : l ? "left" : "none";
    }

    // Held by pointer so that a test with several cases can replace it. The fields below point
    // into the world, so after a replacement they are stale until Build runs again.
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    FistRig rightFist;
    FistRig leftFist;
    SceneObject* area = nullptr;
    Joystick* joystick = nullptr;
    HandsButton* button = nullptr;
    ControlEvents* events = nullptr;
};

TEST_F(HandsButtonTest, AtThePressTheFistOnTheEnemysSideIsChosenAndPulledUntilTheRelease) {
    struct Case {
        float enemyX;
        const char* fist;
    };
    // An enemy straight ahead, at x = 0, counts as the left side. Only a positive x picks the
    // right fist here.
    for (const Case c : {Case{5.0f, "right"}, Case{-5.0f, "left"}, Case{0.0f, "left"}}) {
        SCOPED_TRACE(c.enemyX);
        world = std::make_unique<TestWorld>();  // a fresh one: worlds never move
        Build(c.enemyX);
        world->PointerDown(kX, kY);
        world->Step(kFrame);  // pulled already in the frame of the press
        EXPECT_EQ(HeldFist(), c.fist);
        const FistRig& chosen = std::string(c.fist) == "right" ? rightFist : leftFist;
        const float first = Pulled(chosen);
        EXPECT_GT(first, 0.0f);
        world->Steps(10, kFrame);
        EXPECT_GT(Pulled(chosen), first);
        world->PointerUp(kX, kY);
        world->Step(kFrame);
        EXPECT_EQ(HeldFist(), "none");
        EXPECT_EQ(button->CurrentFist(), nullptr);
        // The release has already freed the fist and cleared the choice; a further 0.02 s lets
        // physics turn the throw into forward velocity.
        world->Step(0.02f);
        EXPECT_GT(chosen.body->Velocity().z, 5.0f);  // thrown with the punch force
    }
}

TEST_F(HandsButtonTest, EventsComeAfterThePullStartsAndAfterThePunch) {
    Build(5.0f);
    world->PointerDown(kX, kY);
    world->Step(kFrame);
    world->PointerUp(kX, kY);
    world->Step(kFrame);
    // At the press the pull has already begun, so the fist is held. At the release the punch is
    // already done, so the fist is free and no fist is current.
    EXPECT_EQ(events->lines,
              (std::vector<std::string>{"down, right held yes", "up, chosen none, right held no"}));
}

TEST_F(HandsButtonTest, ChoosingByDragWaitsForTheAxisToPassATenth) {
    struct Case {
        float axis;
        bool invers;
        const char* fist;
    };
    // A tenth itself is enough: 0.09 chooses nothing while 0.1 does. A positive axis takes the
    // left fist and a negative one the right, unless inverted.
    const Case cases[] = {
        {0.09f, false, "none"},  {-0.09f, false, "none"}, {0.1f, false, "left"},
        {-0.1f, false, "right"}, {0.1f, true, "right"},   {-0.1f, true, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis << (c.invers ? " inverted" : ""));
        world = std::make_unique<TestWorld>();  // a fresh one: worlds never move
        Build(5.0f, true, c.invers);            // the enemy's side does not matter here
        world->PointerDown(kX, kY);
        world->Step(kFrame);
        // The press alone must hold nothing in this mode; the choice waits for the axis set on the
        // next line.
        EXPECT_EQ(HeldFist(), "none");
        world->SetJoystick(*joystick, c.axis, 0.0f);
        world->Steps(3, kFrame);
        EXPECT_EQ(HeldFist(), c.fist);
    }
}

TEST_F(HandsButtonTest, ADragToTheLeftOnTheScreenTakesTheRightFist) {
    // The enemy stands on the left, where the default mode would choose the left fist. Getting the
    // right one shows that the drag decided.
    Build(-5.0f, true);
    world->PointerDown(kX, kY);
    world->Step(kFrame);
    world->PointerMove(kX - 30.0f, kY);  // 30 of the joystick's 150 pixels
    world->Step(kFrame);
    // -30 ÷ 150 = -0.2, which is past the tenth needed for a choice.
    EXPECT_NEAR(joystick->Horizontal(), -0.2f, 1e-5f);
    EXPECT_EQ(HeldFist(), "right");
}

TEST_F(HandsButtonTest, AReleaseBeforeAChoiceLeavesThePullWaitingForTheNextDrag) {
    Build(5.0f, true);
    world->PointerDown(kX, kY);
    world->Step(kFrame);
    world->PointerUp(kX, kY);
    world->Step(kFrame);
    EXPECT_EQ(HeldFist(), "none");
    // The press was announced but the release was not, because no fist had been chosen by then.
    // Listeners that pair the two events must allow for a press without a release.
    EXPECT_EQ(events->lines, (std::vector<std::string>{"down, right held no"}));  // no release event

    // A second press starts a second pull; the next drag feeds both.
    world->PointerDown(kX, kY);
    world->Step(kFrame);
    world->SetJoystick(*joystick, 0.5f, 0.0f);
    world->Step(kFrame);
    // The fixture holds the test world by pointer, so it is dereferenced once to reach the world's
    // own arrow operator.
    const float dt = (*world)->GetTime().FrameTime();
    EXPECT_EQ(HeldFist(), "left");
    // One pull at force 1 moves the fist 3 units a second, and the waiting pull and the new one
    // each add their share: 2 × 3 × dt.
    EXPECT_NEAR(Pulled(leftFist), 2 * 3.0f * dt, 1e-5f);  // two full-speed pulls in one frame
    world->PointerUp(kX, kY);
    world->Step(kFrame);
    // Taken just after the release, to compare with the distance five frames later. The axis is
    // pushed past the threshold again below, so a pull that had survived would take hold of the
    // fist and draw it back.
    const float thrownAt = Pulled(leftFist);
    world->SetJoystick(*joystick, 0.5f, 0.0f);
    world->Steps(5, kFrame);
    EXPECT_EQ(HeldFist(), "none");  // the release ended both
    EXPECT_LT(Pulled(leftFist), thrownAt);
}

TEST_F(HandsButtonTest, ADisabledControlDropsItsPullButItsLaterReleaseStillThrows) {
    Build(5.0f);
    world->PointerDown(kX, kY);
    world->Steps(5, kFrame);
    button->SetEnabled(false);  // a stun
    world->Step(kFrame);
    // Read a frame after the disabling, once the pull has stopped. From here on the distance must
    // not change, though the fist stays held.
    const float held = Pulled(rightFist);
    world->Steps(10, kFrame);
    EXPECT_FLOAT_EQ(Pulled(rightFist), held);  // no more pulls, no punch
    EXPECT_EQ(HeldFist(), "right");

    button->SetEnabled(true);  // the finger is still down
    // Enabling the control again does not resume the dropped pull, even with the finger down: the
    // distance stays the same for ten more frames.
    world->Steps(10, kFrame);
    EXPECT_FLOAT_EQ(Pulled(rightFist), held);
    // The fist chosen at the press is still remembered, so this release throws it and is announced
    // like any other.
    world->PointerUp(kX, kY);
    world->Step(kFrame);
    EXPECT_EQ(HeldFist(), "none");
    EXPECT_EQ(events->lines.back(), "up, chosen none, right held no");
}

TEST(HandsButton, APressInTheVeryFirstFrameComesBeforeTheFistsHaveStarted) {
    // Input is delivered before anything's first frame: the pull must wait, not crash.
    TestWorld world;
    FistRig fist = test::MakeFist(world.GetWorld());
    SceneObject& canvas = world->CreateObject("Canvas", nullptr, false);
    canvas.AddComponent<Canvas>();
    SceneObject& area = world->CreateObject("PunchArea", &canvas);
    auto& rect = area.AddComponent<UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    area.AddComponent<Joystick>();
    auto& button = area.AddComponent<HandsButton>();
    // One fist serves both sides, so the outcome does not depend on which side is chosen; no
    // player or enemy is set here.
    button.rightFist = fist.fist;
    button.leftFist = fist.fist;
    button.SetForces(1.0f, 450.0f);
    canvas.SetActive(true);
    // Unlike Build, nothing has been stepped yet, so this press is handled in the first frame the
    // world ever runs.
    world.PointerDown(kX, kY);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(fist.body->IsKinematic());  // pulled from the next frame on
    world.PointerUp(kX, kY);
    world.Step(kFrame);
    EXPECT_FALSE(fist.body->IsKinematic());
}

TEST_F(HandsButtonTest, ADisabledControlTakesNoPress) {
    Build(5.0f);
    // Disabled before the press, not during a pull as in the stun test. There is no fist to
    // remember, so the later release neither throws nor raises an event.
    button->SetEnabled(false);
    world->PointerDown(kX, kY);
    world->Steps(5, kFrame);
    world->PointerUp(kX, kY);
    world->Step(kFrame);
    EXPECT_EQ(HeldFist(), "none");
    EXPECT_TRUE(events->lines.empty());
}

}  // namespace
}  // namespace ff
