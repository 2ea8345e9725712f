/*
 * Checks the animation state machine without a scene: transitions, triggers, playback time and the
 * sampling of poses. Most of the state machine tests share one small fighter controller, parsed
 * from JSON, and move it on with explicit Update calls, so the expected times can be worked out by
 * hand. Further tests feed broken documents to the parser and check the reported path. The last
 * group loads the game's own animation files and checks the state names, triggers and movements
 * listed there, so a changed asset can fail here without any change in code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/animation/AnimationControllerJson.hpp"
#include "platform/animation/AnimationStateMachine.hpp"

namespace ff {
namespace {

using Json = nlohmann::json;

// A parse failure marks the test as failed but still returns the controller, so later checks in
// the same test may fail as a consequence.
std::shared_ptr<const AnimationController> Load(const Json& document) {
    auto controller = std::make_shared<AnimationController>();
    std::string error;
    EXPECT_TRUE(AnimationControllerFromJson(document, *controller, error)) << error;
    return controller;
}

// Idle <-> Walk by a float, Punch by a trigger with exit time, Hurt from any
// state (restartable), Stop from any state (not restartable), Hold never ends.
const Json kFighter = Json::parse(R"({
  "type": "AnimationController",
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0.25},
    {"name": "Punch", "type": "trigger"}, {"name": "Hurt", "type": "trigger"}, {"name": "Stop", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Walk", "length": 0.5, "loop": true, "speed": 2},
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Punch", "length": 0.5, "tracks": [
      {"target": "FistL", "property": "position", "keys": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 2, 4]}, {"time": 0.5, "value": [0, 0, 0]}]},
      {"target": "FistL", "property": "alpha", "keys": [{"time": 0.1, "value": 1}, {"time": 0.3, "value": 0}]}
    ]},
    {"name": "Hurt", "length": 0.4},
    {"name": "Hold", "length": 2}
  ],
  "transitions": [
    {"from": "*", "to": "Hurt", "conditions": [{"trigger": "Hurt"}], "canEnterSelf": true},
    {"from": "*", "to": "Idle", "conditions": [{"trigger": "Stop"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"float": "Speed", "greater": 0.5}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"float": "Speed", "less": 0.5}]},
    {"from": "Idle", "to": "Punch", "conditions": [{"trigger": "Punch"}]},
    {"from": "Punch", "to": "Idle", "exitTime": 1},
    {"from": "Hurt", "to": "Idle", "exitTime": 1}
  ]
})");

// GoogleTest makes a new fixture for each test, so every one starts in the default state with no
// trigger set.
class AnimationStateMachineTest : public ::testing::Test {
  protected:
    AnimationStateMachine machine{Load(kFighter)};

    std::string State() const { return std::string(machine.CurrentState().name); }
};

TEST_F(AnimationStateMachineTest, StartsInTheDefaultStateWithDefaultParameters) {
    // Walk comes first in the list, so this shows that defaultState decides and not the order of
    // the states.
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(machine.GetFloat("Speed"), 0.25f);
    EXPECT_FLOAT_EQ(machine.Speed(), 1.0f);
}

TEST_F(AnimationStateMachineTest, TriggerActsAtTheNextUpdateAndIsConsumed) {
    EXPECT_TRUE(machine.SetTrigger("Punch"));
    EXPECT_EQ(State(), "Idle");
    machine.Update(0.02f);
    EXPECT_EQ(State(), "Punch");
    // The update that takes a transition enters the new state at time 0; its 0.02 s are not added
    // to the punch.
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.0f);

    // 0.5 s on a length of 0.5 s gives a normalized time of 1, which is the exit time, and the
    // transition is taken within the same update.
    machine.Update(0.5f);  // exit time reached
    EXPECT_EQ(State(), "Idle");
    machine.Update(0.02f);  // the trigger was used up: no second punch
    EXPECT_EQ(State(), "Idle");

    machine.SetTrigger("Punch");
    // Withdrawing the trigger before the next update leaves nothing for the transition to use.
    EXPECT_TRUE(machine.ResetTrigger("Punch"));
    machine.Update(0.02f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimationStateMachineTest, TriggerWaitsUntilATransitionCanUseIt) {
    machine.SetFloat("Speed", 1.0f);
    machine.Update(0.02f);
    ASSERT_EQ(State(), "Walk");
    machine.SetTrigger("Punch");  // no transition from Walk uses it
    machine.Update(0.02f);
    machine.Update(0.02f);
    EXPECT_EQ(State(), "Walk");

    machine.SetFloat("Speed", 0.0f);
    // Speed 0 allows Walk to Idle, and the waiting Punch could then leave Idle at once, but that
    // second transition has to wait for the next update.
    machine.Update(0.02f);  // at most one transition per update
    EXPECT_EQ(State(), "Idle");
    machine.Update(0.02f);
    EXPECT_EQ(State(), "Punch");
}

TEST_F(AnimationStateMachineTest, FloatConditionsAreStrictComparisons) {
    struct Case {
        const char* from;
        float speed;
        const char* expected;
    };
    // At exactly 0.5 neither "greater 0.5" nor "less 0.5" holds, so both Idle and Walk stay as
    // they are.
    const Case cases[] = {
        {"Idle", 0.5f, "Idle"},  {"Idle", 0.51f, "Walk"}, {"Walk", 0.5f, "Walk"},
        {"Walk", 0.49f, "Idle"}, {"Idle", -3.0f, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.speed));
        // Play sets the starting state directly, so one case does not depend on where the previous
        // one ended.
        ASSERT_TRUE(machine.Play(c.from));
        machine.SetFloat("Speed", c.speed);
        machine.Update(0.02f);
        EXPECT_EQ(State(), c.expected);
    }
}

TEST_F(AnimationStateMachineTest, ExitTimeWaitsForTheSourceStateToPlayOut) {
    machine.Play("Punch");
    machine.Update(0.25f);
    EXPECT_EQ(State(), "Punch");
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.5f);
    // 0.25 + 0.2 = 0.45 s, a normalized time of 0.9, which is still short of the exit time. The
    // next 0.05 s complete it.
    machine.Update(0.2f);
    EXPECT_EQ(State(), "Punch");
    machine.Update(0.05f);
    EXPECT_EQ(State(), "Idle");

    // A time set from outside counts too.
    machine.Play("Punch");
    machine.SetNormalizedTime(0.75f);
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.75f);
    // 0.75 of 0.5 s is 0.375 s, and 0.125 s more reaches the end exactly.
    machine.Update(0.125f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimationStateMachineTest, AnyStateTransitionsLeaveEveryStateAndRestartOnlyWhenAllowed) {
    // Hold has no transition of its own, so only one from any state can leave it. Speed is set to
    // 1 so that Walk does not go to Idle instead.
    for (const char* from : {"Walk", "Punch", "Hold"}) {
        machine.Play(from);
        machine.SetFloat("Speed", 1.0f);
        machine.SetTrigger("Hurt");
        machine.Update(0.02f);
        EXPECT_EQ(State(), "Hurt") << from;
    }
    // Half of Hurt's 0.4 s has played, so the 0 expected below can only come from a restart.
    machine.Update(0.2f);
    machine.SetTrigger("Hurt");  // a second hit restarts the state
    machine.Update(0.02f);
    EXPECT_EQ(State(), "Hurt");
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.0f);

    // "Stop" may not re-enter Idle: the playhead runs on and the trigger stays set.
    machine.Play("Idle");
    machine.SetFloat("Speed", 0.0f);
    machine.SetTrigger("Stop");
    // A refused transition does not cost the update its time: Idle moves on by 0.25 s of its 1 s.
    machine.Update(0.25f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.25f);
    machine.Play("Hold");
    // The Stop set while in Idle is still waiting and takes Hold to Idle without being set again.
    machine.Update(0.02f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimationStateMachineTest, PlayJumpsToTimeZeroAndRefusesUnknownNames) {
    machine.Play("Hold");
    machine.Update(1.0f);
    EXPECT_FALSE(machine.Play("Jump"));
    EXPECT_EQ(State(), "Hold");
    // 1 s of Hold's 2 s. The refused Play changed neither the state nor the playhead.
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.5f);
    // Playing the state that is already current is allowed and starts it over.
    EXPECT_TRUE(machine.Play("Hold"));
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.0f);

    EXPECT_FALSE(machine.SetTrigger("Speed"));  // wrong kind
    // Setters report an unknown name or the wrong kind of parameter by returning false. Reading an
    // unknown float gives 0, which cannot be told from a real 0.
    EXPECT_FALSE(machine.SetFloat("Punch", 1.0f));
    EXPECT_FALSE(machine.SetFloat("Nothing", 1.0f));
    EXPECT_FLOAT_EQ(machine.GetFloat("Nothing"), 0.0f);
}

TEST_F(AnimationStateMachineTest, PlaybackSpeedAndStateSpeedScaleTime) {
    // Without this the default Speed of 0.25 is below 0.5 and the first update would leave Walk
    // for Idle.
    machine.SetFloat("Speed", 1.0f);
    machine.Play("Walk");  // state speed 2, length 0.5
    machine.SetSpeed(1.5f);
    EXPECT_FLOAT_EQ(machine.Speed(), 1.5f);
    machine.Update(0.1f);
    // 0.1 s × 1.5 playback speed × 2 state speed = 0.3 s, and 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(machine.CurrentState().normalizedTime, 0.6f, 1e-6f);

    machine.SetSpeed(0.0f);  // frozen
    machine.Update(1.0f);
    EXPECT_NEAR(machine.CurrentState().normalizedTime, 0.6f, 1e-6f);
}

TEST_F(AnimationStateMachineTest, NormalisedTimeRunsPastOneUnlessTheStateLoops) {
    machine.Play("Hold");
    machine.Update(5.0f);
    const AnimationStateInfo hold = machine.CurrentState();
    EXPECT_TRUE(hold.IsName("Hold"));
    EXPECT_FALSE(hold.loop);
    EXPECT_FLOAT_EQ(hold.length, 2.0f);
    // 5 s / 2 s = 2.5. A state that does not loop keeps counting past its end, which lets callers
    // see that it is over.
    EXPECT_FLOAT_EQ(hold.normalizedTime, 2.5f);

    machine.Play("Idle");
    machine.Update(2.25f);
    EXPECT_TRUE(machine.CurrentState().loop);
    // Idle has a length of 1 s, so 2.25 wraps to 0.25. SetNormalizedTime wraps in the same way,
    // 3.5 to 0.5.
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.25f);
    machine.SetNormalizedTime(3.5f);
    EXPECT_FLOAT_EQ(machine.CurrentState().normalizedTime, 0.5f);
}

TEST_F(AnimationStateMachineTest, SamplingInterpolatesKeysAndLeavesOtherStatesNeutral) {
    AnimationPose pose;
    const AnimationController& c = machine.Controller();
    // Both tracks of Punch animate FistL, so they are gathered into one target with two
    // properties.
    ASSERT_EQ(c.targets.size(), 1u);
    EXPECT_EQ(c.targets[0].path, "FistL");
    EXPECT_TRUE(c.targets[0].Animates(AnimationProperty::Position));
    EXPECT_TRUE(c.targets[0].Animates(AnimationProperty::Alpha));
    EXPECT_FALSE(c.targets[0].Animates(AnimationProperty::Scale));

    machine.Play("Punch");
    struct Case {
        float time;
        Vec3 position;
        float alpha;
    };
    // At 0.125 s the position is halfway to the key at 0.25 s, hence (0, 1, 2). Alpha has gone
    // 0.025 s of the 0.2 s between its keys, hence 1 - 0.125 = 0.875.
    const Case cases[] = {
        {0.0f, {0, 0, 0}, 1.0f},  // before the first alpha key: its value
        {0.125f, {0, 1, 2}, 0.875f},
        {0.375f, {0, 1, 2}, 0.0f},  // after the last alpha key: its value
        {0.5f, {0, 0, 0}, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.time);
        // The cases are given in seconds, so they are divided by Punch's length of 0.5 s.
        machine.SetNormalizedTime(k.time / 0.5f);
        machine.Sample(pose);
        ASSERT_EQ(pose.count, 1);
        EXPECT_NEAR(pose.targets[0].position.y, k.position.y, 1e-5f);
        EXPECT_NEAR(pose.targets[0].position.z, k.position.z, 1e-5f);
        EXPECT_NEAR(pose.targets[0].alpha, k.alpha, 1e-5f);
        // No track animates scale, so it keeps its neutral value of one, not zero.
        EXPECT_EQ(pose.targets[0].scale, Vec3::One());
    }

    machine.Play("Hold");
    // The same pose is used again on purpose: its last alpha was 0, so reading 1 shows that Sample
    // resets targets the current state does not animate.
    machine.Sample(pose);
    EXPECT_EQ(pose.targets[0].position, Vec3::Zero());
    EXPECT_FLOAT_EQ(pose.targets[0].alpha, 1.0f);
}

TEST(AnimationTrackSampling, LoopingStatesWrapAndOthersHoldTheLastKey) {
    const Json document = Json::parse(R"({
      "type": "AnimationController",
      "states": [
        {"name": "Spin", "length": 2, "loop": true, "tracks": [
          {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 360, 0]}]},
          {"target": "Child/Grandchild", "property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": [1, 3, 1]}]}
        ]},
        {"name": "Once", "length": 2, "tracks": [
          {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 360, 0]}]}
        ]}
      ]
    })");
    // The document names no default state, and the machine starts in the first one listed, Spin.
    AnimationStateMachine machine(Load(document));
    AnimationPose pose;
    machine.Update(4.5f);  // two loops and a quarter
    machine.Sample(pose);
    ASSERT_EQ(pose.count, 2);
    // 4.5 s wraps to 0.5 s of the 2 s loop, a quarter of 360°. The child's scale is then halfway
    // between its keys, from 1 to 3, which makes 2.
    EXPECT_NEAR(pose.targets[0].rotation.y, 90.0f, 1e-3f);
    EXPECT_NEAR(pose.targets[1].scale.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(pose.targets[1].scale.x, 1.0f);

    machine.Play("Once");
    machine.Update(4.5f);
    machine.Sample(pose);
    // Rotation is kept as angles in degrees and not reduced, so the held last key reads 360 and
    // not 0.
    EXPECT_NEAR(pose.targets[0].rotation.y, 360.0f, 1e-3f);
    EXPECT_EQ(pose.targets[1].scale, Vec3::One());  // not animated by this state
}

// Each document breaks a rule of the format, and the parser has to name the offending place by a
// path whose indices count from 0.
TEST(AnimationControllerJson, RejectsBadDocumentsNamingThePath) {
    struct Case {
        const char* document;
        const char* path;
    };
    // Where two entries clash, as with repeated names or tracks, the path points to the second.
    // Key times must lie within the state's length and may not go backwards: 1.5 in a state of
    // length 1 and 0.25 after 0.5 are both refused. A misspelt key is reported under its own wrong
    // name, and a position does not accept a single number in place of three.
    const Case cases[] = {
        {R"([])", "/"},
        {R"({"type": "Scene", "states": [{"name": "A", "length": 1}]})", "/type"},
        {R"({"type": "AnimationController"})", "/states"},
        {R"({"type": "AnimationController", "states": []})", "/states"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "lenght": 1}]})", "/states/0/lenght"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": -1}]})", "/states/0/length"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": "1"}]})", "/states/0/length"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "loop": 1}]})",
         "/states/0/loop"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})",
         "/states/1/name"},
        {R"({"type": "AnimationController", "states": [{"name": "*", "length": 1}]})", "/states/0/name"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1}], "defaultState": "B"})",
         "/defaultState"},
        {R"({"type": "AnimationController", "parameters": [{"name": "P", "type": "int"}],
             "states": [{"name": "A", "length": 1}]})",
         "/parameters/0/type"},
        {R"({"type": "AnimationController", "parameters": [{"name": "P", "type": "float"}, {"name": "P", "type": "trigger"}],
             "states": [{"name": "A", "length": 1}]})",
         "/parameters/1/name"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "colour", "keys": [{"time": 0, "value": 1}]}]}]})",
         "/states/0/tracks/0/property"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "alpha", "keys": []}]}]})",
         "/states/0/tracks/0/keys"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1.5, "value": 1}]}]}]})",
         "/states/0/tracks/0/keys/1/time"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.25, "value": 1}]}]}]})",
         "/states/0/tracks/0/keys/1/time"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "alpha", "keys": [{"time": 0, "value": 2}]}]}]})",
         "/states/0/tracks/0/keys/0/value"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "position", "keys": [{"time": 0, "value": [1, 2]}]}]}]})",
         "/states/0/tracks/0/keys/0/value"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "position", "keys": [{"time": 0, "value": 1}]}]}]})",
         "/states/0/tracks/0/keys/0/value"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1, "tracks": [
             {"property": "alpha", "keys": [{"time": 0, "value": 1}]},
             {"property": "alpha", "keys": [{"time": 0, "value": 0}]}]}]})",
         "/states/0/tracks/1"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "/transitions/0/to"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "A", "exitTime": 1, "canEnterSelf": true}]})",
         "/transitions/0/canEnterSelf"},
        {R"({"type": "AnimationController", "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"trigger": "Go"}]}]})",
         "/transitions/0/conditions/0/trigger"},
        {R"({"type": "AnimationController", "parameters": [{"name": "Go", "type": "trigger"}],
             "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"float": "Go", "greater": 1}]}]})",
         "/transitions/0/conditions/0/float"},
        {R"({"type": "AnimationController", "parameters": [{"name": "X", "type": "float"}],
             "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"float": "X"}]}]})",
         "/transitions/0/conditions/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        AnimationController controller;
        // The controller starts with a state of its own, so the checks below can tell that a
        // failed parse has not written to its output.
        controller.states.push_back({"Kept", 1.0f, false, 1.0f, {}});
        std::string error;
        EXPECT_FALSE(AnimationControllerFromJson(Json::parse(c.document), controller, error));
        // rfind with position 0 matches only at the very start, so this tests that the message
        // begins with the path and ": expected ". The rest of the wording is left open.
        EXPECT_EQ(error.rfind(std::string(c.path) + ": expected ", 0), 0u) << error;
        ASSERT_EQ(controller.states.size(), 1u);  // left as it was
        EXPECT_EQ(controller.states[0].name, "Kept");
    }
}

// Builds one track too many, T0 to T8, each with its own target. The ninth has index 8, which is
// where the error must point. The literal 8s here have to follow kMaxTargets if that changes.
TEST(AnimationControllerJson, AtMostEightTargetsPerAsset) {
    Json tracks = Json::array();
    for (int i = 0; i < AnimationPose::kMaxTargets + 1; ++i) {
        tracks.push_back({{"target", "T" + std::to_string(i)},
                          {"property", "alpha"},
                          {"keys", Json::array({{{"time", 0}, {"value", 1}}})}});
    }
    Json document = {{"type", "AnimationController"},
                     {"states", Json::array({{{"name", "A"}, {"length", 1}, {"tracks", tracks}}})}};
    AnimationController controller;
    std::string error;
    EXPECT_FALSE(AnimationControllerFromJson(document, controller, error));
    EXPECT_EQ(error.rfind("/states/0/tracks/8/target: expected ", 0), 0u) << error;

    // Taking out just the track complained about makes the same document valid, so the limit
    // itself is still allowed.
    document["states"][0]["tracks"].erase(8);
    EXPECT_TRUE(AnimationControllerFromJson(document, controller, error)) << error;
    EXPECT_EQ(controller.targets.size(), 8u);
}

// The game's assets: every file parses, and each offers the names and the
// behaviour the components rely on.
std::shared_ptr<const AnimationController> LoadAsset(const std::string& name) {
    // FF_ASSET_DIR has to be defined by the build as the folder that contains "animations".
    const std::filesystem::path path = std::filesystem::path(FF_ASSET_DIR) / "animations" / name;
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The arguments turn exceptions off and let the files contain comments. A file that cannot be
    // opened gives an empty text, which is discarded as invalid JSON and reported by the check
    // below.
    const Json document = Json::parse(text, nullptr, false, true);
    auto controller = std::make_shared<AnimationController>();
    std::string error;
    EXPECT_FALSE(document.is_discarded()) << name << " is not JSON";
    EXPECT_TRUE(AnimationControllerFromJson(document, *controller, error)) << name << ": " << error;
    return controller;
}

TEST(AnimationAssets, EveryFileParses) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FF_ASSET_DIR) / "animations")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(entry.path().extension(), ".json");
        LoadAsset(entry.path().filename().string());
        ++files;
    }
    // A lower bound, so that an empty or wrong folder does not pass without checking anything.
    EXPECT_GE(files, 5);
}

TEST(AnimationAssets, LegsWalkWhileMovingAndSwingInOppositePhase) {
    AnimationStateMachine legs(LoadAsset("Legs.json"));
    // Each axis is tried alone and in both directions, and set back to 0 before the next, so each
    // has to start and stop the walk by itself.
    for (const char* axis : {"SpeedX", "SpeedZ"}) {
        for (float speed : {2.0f, -2.0f}) {
            SCOPED_TRACE(std::string(axis) + " " + std::to_string(speed));
            legs.SetFloat(axis, speed);
            legs.Update(0.02f);
            EXPECT_EQ(legs.CurrentState().name, "Walk");
            legs.SetFloat(axis, 0.0f);
            legs.Update(0.02f);
            EXPECT_EQ(legs.CurrentState().name, "Idle");
        }
    }
    legs.SetFloat("SpeedX", 2.0f);
    legs.Update(0.02f);
    // SpeedX is still 2 here, so the trigger has to take the legs out of Walk even though they are
    // moving.
    legs.SetTrigger("Idle");
    legs.Update(0.02f);
    EXPECT_EQ(legs.CurrentState().name, "Idle");

    legs.Play("Walk");
    // A point within the cycle where the legs are clearly apart; the check for more than 5° below
    // rules out comparing two angles near 0.
    legs.SetNormalizedTime(0.2f);
    AnimationPose pose;
    legs.Sample(pose);
    const AnimationController& c = legs.Controller();
    ASSERT_EQ(c.targets.size(), 2u);
    // The order of the targets in the asset is not relied on: the left leg is looked up by path
    // and the other index must then be the right leg.
    const int left = c.targets[0].path == "LegL" ? 0 : 1;
    EXPECT_EQ(c.targets[static_cast<size_t>(1 - left)].path, "LegR");
    const float swing = pose.targets[static_cast<size_t>(left)].rotation.x;
    EXPECT_GT(std::abs(swing), 5.0f);
    EXPECT_NEAR(pose.targets[static_cast<size_t>(1 - left)].rotation.x, -swing, 1e-4f);
}

TEST(AnimationAssets, FlyingTextRisesAndFadesOnce) {
    AnimationStateMachine text(LoadAsset("FlyingText.json"));
    ASSERT_TRUE(text.Play("FlyingText"));
    EXPECT_FALSE(text.CurrentState().loop);
    EXPECT_NEAR(text.CurrentState().length, 0.8f, 0.1f);
    // Longer than the state's length of at most 0.9 s, so the sample shows the values held at the
    // end.
    text.Update(1.0f);
    AnimationPose pose;
    text.Sample(pose);
    EXPECT_NEAR(pose.targets[0].position.y, 120.0f, 30.0f);
    EXPECT_FLOAT_EQ(pose.targets[0].alpha, 0.0f);
}

TEST(AnimationAssets, TextLabelStartsHiddenShowsAndBumps) {
    AnimationStateMachine label(LoadAsset("TextLabel.json"));
    AnimationPose pose;
    // Sampled before any Play or Update, so this is what a label shows when it has just been
    // created.
    label.Sample(pose);
    EXPECT_EQ(label.CurrentState().name, "Hidden");
    EXPECT_FLOAT_EQ(pose.targets[0].alpha, 0.0f);

    ASSERT_TRUE(label.Play("ShowText"));
    label.Update(0.3f);
    label.Sample(pose);
    EXPECT_FLOAT_EQ(pose.targets[0].alpha, 1.0f);
    EXPECT_EQ(pose.targets[0].scale, Vec3::One());

    ASSERT_TRUE(label.Play("BumpText"));
    // The bump is caught 0.1 s in, while the label is enlarged. After 0.3 s in all it must be back
    // at its normal size exactly.
    label.Update(0.1f);
    label.Sample(pose);
    EXPECT_GT(pose.targets[0].scale.x, 1.1f);
    EXPECT_FLOAT_EQ(pose.targets[0].alpha, 1.0f);
    label.Update(0.2f);
    label.Sample(pose);
    EXPECT_EQ(pose.targets[0].scale, Vec3::One());
}

TEST(AnimationAssets, StarsSpinAboutYForever) {
    AnimationStateMachine stars(LoadAsset("Stars.json"));
    EXPECT_EQ(stars.CurrentState().name, "Spin");
    EXPECT_TRUE(stars.CurrentState().loop);
    AnimationPose pose;
    // 10.25 wraps to a quarter of the loop, which must be a quarter turn about y with the other
    // axes at rest.
    stars.SetNormalizedTime(10.25f);
    stars.Sample(pose);
    EXPECT_NEAR(pose.targets[0].rotation.y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pose.targets[0].rotation.x, 0.0f);
    EXPECT_FLOAT_EQ(pose.targets[0].rotation.z, 0.0f);
}

TEST(AnimationAssets, PrototypeFighterMovesPlayOnceAndReturnToIdle) {
    const auto controller = LoadAsset("PrototypeFighter.json");
    // Pairs of a trigger and the state it must lead to. The names are not always the same: BodyJab
    // leads to BodyJabCross.
    const std::pair<const char*, const char*> moves[] = {
        {"Punch", "Punch"},
        {"RightPunch", "RightPunch"},
        {"BodyJab", "BodyJabCross"},
        {"BodyJabB", "BodyJabCrossB"},
        {"Hook", "Hook"},
        {"HookB", "HookB"},
        {"Hurt", "Hurt"},
    };
    for (const auto& [trigger, state] : moves) {
        SCOPED_TRACE(trigger);
        // A new machine for each move, so no state or trigger carries over. The parsed controller
        // is shared because the machines only read it.
        AnimationStateMachine fighter(controller);
        EXPECT_EQ(fighter.CurrentState().name, "Idle");
        ASSERT_TRUE(fighter.SetTrigger(trigger));
        fighter.Update(0.02f);
        // Taken while the move is current, because its length is needed after the machine has gone
        // back to Idle.
        const AnimationStateInfo move = fighter.CurrentState();
        EXPECT_EQ(move.name, state);
        EXPECT_FALSE(move.loop);
        EXPECT_GE(move.length, 0.4f);
        EXPECT_LE(move.length, 0.8f);

        // The fists leave their rest points somewhere in the move.
        AnimationPose pose;
        float reach = 0.0f;
        float elapsed = 0.0f;
        // The limit of 2 s ends the loop if a move never returns to Idle, so the test fails
        // instead of hanging.
        while (fighter.CurrentState().IsName(state) && elapsed < 2.0f) {
            fighter.Sample(pose);
            for (int i = 0; i < pose.count; ++i) {
                // Positions are offsets from the rest point, so the length is the distance moved,
                // and the largest one over all targets and samples is kept.
                reach = std::max(reach, pose.targets[static_cast<size_t>(i)].position.Length());
            }
            fighter.Update(0.02f);
            elapsed += 0.02f;
        }
        EXPECT_GT(reach, 0.25f);
        EXPECT_EQ(fighter.CurrentState().name, "Idle");
        // Time is counted in steps of 0.02 s, so the move can seem up to about a step longer than
        // it is. The tolerance of 0.03 s allows for that.
        EXPECT_NEAR(elapsed, move.length, 0.03f);
    }
    const AnimationController& c = *controller;
    ASSERT_EQ(c.targets.size(), 2u);
    // FindState returns -1 for a name it does not know.
    EXPECT_NE(c.FindState("Idle"), -1);
    for (const AnimationTarget& t : c.targets)
        EXPECT_TRUE(t.path == "FistL" || t.path == "FistR") << t.path;
}

}  // namespace
}  // namespace ff
