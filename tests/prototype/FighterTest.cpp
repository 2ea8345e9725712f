/*
 * Plays moves on a fighter with a real animation driver and compares what it announces with what
 * the driver shows. A move call sets the fighter's current state name at once, the driver enters
 * the state at the end of a frame, and a later frame of the fighter sees it, switches the fists on
 * and finally announces its end. Tests therefore step once before the first move and count frames
 * from there. The recorder in the rig collects the announcements, so an exact list also proves
 * that nothing came twice. The last tests start the moves from keys instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestWorld.hpp"
#include "prototype/InputController.hpp"
#include "prototype/PrototypeRig.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::FighterRig;
using test::MakeFighter;
using Names = std::vector<std::string>;

using test::kExactFrame;

TEST(Fighter, AnnouncesAMoveOnceItsStateHasPlayedOutAndHurtsOnlyMeanwhile) {
    TestWorld world;
    FighterRig rig = MakeFighter(world, test::FighterAnimations(world));
    world.Step(kExactFrame);
    EXPECT_TRUE(rig.fighter->IsIdle);
    EXPECT_FALSE(rig.hurtL->ActiveSelf());
    EXPECT_FALSE(rig.hurtR->ActiveSelf());

    // Side 1 selects the "B" variant of a move, side 0 the plain one.
    rig.fighter->Hook(1);
    world.Step(kExactFrame);  // the driver enters "HookB" (0.6 s) at the end of this frame
    ASSERT_TRUE(rig.driver->CurrentState().IsName("HookB"));
    world.Step(kExactFrame);
    EXPECT_FALSE(rig.fighter->IsIdle);
    EXPECT_TRUE(rig.hurtL->ActiveSelf());
    EXPECT_TRUE(rig.hurtR->ActiveSelf());
    world.Steps(37, kExactFrame);  // 38 frames = 0.59375 s since the state was first seen
    EXPECT_TRUE(rig.recorder->ends.empty());
    // Frame 39 makes 39 / 64 = 0.609 s, the first to pass the 0.6 s length.
    world.Step(kExactFrame);
    EXPECT_EQ(rig.recorder->ends, Names{"HookB"});
    world.Steps(2, kExactFrame);
    EXPECT_TRUE(rig.fighter->IsIdle);
    EXPECT_FALSE(rig.hurtL->ActiveSelf());
    // Long enough for a second announcement to show up if the ended move were still being watched.
    world.RunFor(2.0f, 64.0f);
    EXPECT_EQ(rig.recorder->ends, Names{"HookB"});
}

TEST(Fighter, PunchTakesTheFistFromTheCompasAndDrawsAtExactlyFiveDegrees) {
    struct Case {
        float angle;
        bool left;   // "Punch" may come
        bool right;  // "RightPunch" may come
    };
    // Beyond 5 degrees on either side the fist is fixed; from -5 to 5, both ends included, either
    // may come.
    for (const Case c : {Case{5.01f, true, false}, Case{-5.01f, false, true}, Case{5.0f, true, true},
                         Case{-5.0f, true, true}, Case{0.0f, true, true}}) {
        TestWorld world;
        FighterRig rig = MakeFighter(world, test::FighterAnimations(world));
        test::SetAngle(world, *rig.compas, c.angle);
        world.Step(kExactFrame);
        int lefts = 0, rights = 0;
        // No step is needed between calls because the state name changes with the call. With even
        // odds, 24 draws miss one fist about once in eight million runs.
        for (int i = 0; i < 24; ++i) {
            rig.fighter->Punch();
            (rig.fighter->CurrentStateName() == "Punch" ? lefts : rights)++;
        }
        EXPECT_EQ(lefts > 0, c.left) << c.angle;
        EXPECT_EQ(rights > 0, c.right) << c.angle;
    }
}

TEST(Fighter, LoopingZeroLengthOrMissingStatesAreNeverAnnouncedAndTheNextMoveReplacesThem) {
    struct Case {
        const char* what;
        float angle;  // picks the punch
        int hookSide;
    };
    // An angle of 10 picks "Punch", which has length zero here, and -10 picks "RightPunch", which
    // loops. The third case calls Hook(1), so its angle does not matter.
    for (const Case c :
         {Case{"zero length", 10.0f, -1}, Case{"looping", -10.0f, -1}, Case{"missing", 0.0f, 1}}) {
        TestWorld world;
        FighterRig rig = MakeFighter(world, test::OddAnimations());
        test::SetAngle(world, *rig.compas, c.angle);
        world.Step(kExactFrame);
        if (c.hookSide < 0) {
            rig.fighter->Punch();
        } else {
            rig.fighter->Hook(c.hookSide);  // "HookB" never becomes the state
        }
        world.RunFor(2.0f, 64.0f);
        EXPECT_TRUE(rig.recorder->ends.empty()) << c.what;

        // The looping punch has no transition out, and "Hook" can only be entered from "Idle", so
        // the driver is put back by hand.
        rig.driver->Play("Idle");
        rig.fighter->Hook(0);
        world.RunFor(1.0f, 64.0f);
        EXPECT_EQ(rig.recorder->ends, Names{"Hook"}) << c.what;
    }
}

TEST(Fighter, ASecondMoveCancelsTheAnnouncementOfTheFirst) {
    TestWorld world;
    FighterRig rig = MakeFighter(world, test::FighterAnimations(world));
    world.Step(kExactFrame);
    rig.fighter->BodyJabCross(0);
    world.Steps(10, kExactFrame);
    ASSERT_TRUE(rig.driver->CurrentState().IsName("BodyJabCross"));
    rig.fighter->Hook(0);  // waits in the driver until "BodyJabCross" is over
    // Time enough for both moves to play out, yet the first is not announced because the second
    // call replaced it as the awaited one.
    world.RunFor(3.0f, 64.0f);
    EXPECT_EQ(rig.recorder->ends, Names{"Hook"});
}

TEST(Fighter, AHurtFighterStartsNoMoveAndItsFistsGoOffAtOnce) {
    TestWorld world;
    FighterRig rig = MakeFighter(world, test::FighterAnimations(world));
    // Adds the keys as a second way to start moves, so the hurt check is tried through both.
    rig.root->AddComponent<InputController>();
    world.Step(kExactFrame);
    rig.fighter->BodyJabCross(1);
    world.Steps(3, kExactFrame);
    ASSERT_TRUE(rig.hurtL->ActiveSelf());

    rig.fighter->SetIsHurt(true);
    EXPECT_TRUE(rig.fighter->IsHurt());
    EXPECT_FALSE(rig.hurtL->ActiveSelf());
    EXPECT_FALSE(rig.hurtR->ActiveSelf());
    world.Step(kExactFrame);  // still in a move: the next frame switches them on again
    EXPECT_TRUE(rig.hurtL->ActiveSelf());

    world.RunFor(1.0f, 64.0f);  // the jab plays out
    // Drops whatever the jab announced, so the list below holds only what is started while hurt.
    rig.recorder->ends.clear();
    rig.fighter->Punch();
    rig.fighter->BodyJabCross(0);
    rig.fighter->Hook(1);
    for (Key key : {Key::Q, Key::E, Key::R, Key::A, Key::S})
        world.KeyDown(key);
    world.Step(kExactFrame);
    world.RunFor(1.0f, 64.0f);
    EXPECT_TRUE(rig.driver->CurrentState().IsName("Idle"));
    // A refused call must leave the name alone as well, not merely keep the driver from playing.
    EXPECT_EQ(rig.fighter->CurrentStateName(), "BodyJabCrossB");  // the last move before the hurt
    EXPECT_TRUE(rig.recorder->ends.empty());

    rig.fighter->SetIsHurt(false);
    rig.fighter->Hook(0);
    world.RunFor(1.0f, 64.0f);
    EXPECT_EQ(rig.recorder->ends, Names{"Hook"});
}

TEST(InputController, EachKeyStartsItsMove) {
    struct Case {
        Key key;
        const char* state;
    };
    for (const Case c : {Case{Key::Q, "Punch"}, Case{Key::E, "BodyJabCross"}, Case{Key::R, "BodyJabCrossB"},
                         Case{Key::A, "Hook"}, Case{Key::S, "HookB"}}) {
        TestWorld world;
        FighterRig rig = MakeFighter(world, test::FighterAnimations(world));
        rig.root->AddComponent<InputController>();
        // Beyond 5 degrees, so Q gives "Punch" and not a random fist.
        test::SetAngle(world, *rig.compas, 30.0f);
        world.Step(kExactFrame);
        world.KeyDown(c.key);
        world.Step(kExactFrame);
        EXPECT_TRUE(rig.driver->CurrentState().IsName(c.state)) << c.state;
        world.RunFor(1.0f, 64.0f);
        EXPECT_EQ(rig.recorder->ends, Names{c.state});
    }
}

// Both calls go through in one frame, Q's before S's: the driver plays the punch and keeps the
// hook's trigger waiting, while the fighter already awaits "HookB" and so never announces the
// punch.
TEST(InputController, QAndSInOneFramePlayBothAndAnnounceOnlyTheHook) {
    TestWorld world;
    FighterRig rig = MakeFighter(world, test::FighterAnimations(world));
    rig.root->AddComponent<InputController>();
    test::SetAngle(world, *rig.compas, 30.0f);
    world.Step(kExactFrame);
    world.KeyDown(Key::Q);
    world.KeyDown(Key::S);
    world.Step(kExactFrame);
    EXPECT_TRUE(rig.driver->CurrentState().IsName("Punch"));
    EXPECT_EQ(rig.fighter->CurrentStateName(), "HookB");
    // The hook starts only when the punch is over, so the wait is for the state and not for a
    // fixed number of frames.
    ASSERT_TRUE(world.RunUntil([&] { return rig.driver->CurrentState().IsName("HookB"); }, 1.0f, 64.0f));
    world.RunFor(1.0f, 64.0f);
    EXPECT_EQ(rig.recorder->ends, Names{"HookB"});
}

}  // namespace
}  // namespace ff
