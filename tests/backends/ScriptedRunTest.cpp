// The real executable's command line and its scripted headless runs.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/sqlite/SqliteProgressStore.hpp"

namespace ff {
namespace {

using nlohmann::json;
using test::GameRun;
using test::RunGame;
using test::TempFolder;

// Copies, so a missing key reads as null instead of failing an assertion.
json ObjectAt(const json& dump, const std::string& path) {
    // Compares the full path, so "Hud/EnemyName" is found and "EnemyName" is not, although a
    // script's actions accept the short name.
    for (const json& o : dump["objects"])
        if (o["path"] == path) return o;
    // ADD_FAILURE marks the test as failed without leaving it, and the empty object lets the
    // caller's remaining checks run.
    ADD_FAILURE() << "no object " << path;
    return json::object();
}

// Returns the first component of the given type. The check for "components" matters when ObjectAt
// found nothing and passed on its empty object: indexing a missing key of a const json is not
// allowed.
json ComponentOf(const json& object, const std::string& type) {
    if (object.contains("components"))
        for (const json& c : object["components"])
            if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type;
    return json::object();
}

// Splits a run's output into one JSON value per line. parse throws on anything else, so a stray
// message on the standard output fails the test.
std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

// If the object or the component is missing, the failure is already recorded and this returns
// null.
json FieldsOf(const json& dump, const std::string& path, const std::string& type) {
    return ComponentOf(ObjectAt(dump, path), type)["fields"];
}

// Unlike the other helpers this does not carry on with null: get<int> throws when there is no
// health to read.
int HealthOf(const json& dump, const std::string& fighter) {
    return FieldsOf(dump, fighter, "HealthComponent")["health"].get<int>();
}

TEST(ScriptedRun, APressHoldAndReleaseOnThePunchAreaPullsAFistAndThrowsIt) {
    TempFolder dir;
    // The default 540x960 screen and the fight scene: (270, 240) is in the
    // lower half, on the punch area. The enemy stands straight ahead, so the
    // press takes the left fist.
    const std::string held = dir / "held.json";
    dir.Write("press.json", R"([
        {"frame": 10, "do": "pointerDown", "x": 270, "y": 240},
        {"time": 0.75, "do": "dump", "file": ")" +
                                held + R"("},
        {"time": 0.9, "do": "pointerUp", "x": 270, "y": 240},
        {"frame": 56, "do": "dump"},
        {"time": 1.5, "do": "dump"},
        {"time": 1.5, "do": "end"},
        {"frame": 500, "do": "dump"}
    ])");
    const GameRun run = RunGame({"--headless", "--script", dir / "press.json", "--scene", "Fight"});
    // Fatal, because the dumps read below are only written by a run that went through.
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const json during = json::parse(dir.Read("held.json"));
    // Times are turned into frames at 60 a second: 0.75 s is frame 45, the release at 0.9 s is
    // frame 54, and 1.5 s is frame 90.
    EXPECT_EQ(during["frame"], 45);
    EXPECT_NEAR(during["time"].get<double>(), 0.75, 1e-5);
    EXPECT_EQ(during["scene"], "Fight");
    EXPECT_EQ(FieldsOf(during, "Hud/PunchArea", "Joystick")["held"], true);
    // Held: the left fist is out of the simulation at its pulled-back point, charged.
    const json left = FieldsOf(during, "Player/Hands/LeftHand", "ShpereFist");
    // The press has lasted from frame 10 to 45, long enough for nearly the full charge.
    EXPECT_GT(left["f"].get<double>(), 0.9);
    EXPECT_EQ(FieldsOf(during, "Player/Hands/LeftHand", "PhysicsBody")["isKinematic"], true);
    // Smaller z is further back: the held fist must be more than 0.4 behind its resting point.
    EXPECT_LT(ObjectAt(during, "Player/Hands/LeftHand")["position"][2].get<double>(),
              ObjectAt(during, "Player/Hands/LeftRest")["position"][2].get<double>() - 0.4);
    // The right fist serves as the comparison: one press must neither charge it nor take it out of
    // the simulation.
    EXPECT_EQ(FieldsOf(during, "Player/Hands/RightHand", "ShpereFist")["f"], 0.0);
    EXPECT_EQ(FieldsOf(during, "Player/Hands/RightHand", "PhysicsBody")["isKinematic"], false);
    EXPECT_EQ(HealthOf(during, "Enemy"), 95);  // the Brawler's full health

    // Released at frame 54 (delivered in frame 55): back in the simulation,
    // its charge spent, flying out; the hit has landed by 1.5 s. The last
    // dump never runs: the script ended.
    const std::vector<json> printed = JsonLines(run.out);
    // The dump at 0.75 s went to its own file, so it is not among these. The one at 1.5 s shares
    // its moment with "end" but is listed first, so it still runs.
    ASSERT_EQ(printed.size(), 2u) << run.out;
    const json& thrown = printed[0];
    EXPECT_EQ(thrown["frame"], 56);
    EXPECT_NEAR(thrown["realTime"].get<double>(), 56.0 / 60.0, 1e-5);
    EXPECT_EQ(FieldsOf(thrown, "Hud/PunchArea", "Joystick")["held"], false);
    EXPECT_EQ(FieldsOf(thrown, "Player/Hands/LeftHand", "PhysicsBody")["isKinematic"], false);
    EXPECT_EQ(FieldsOf(thrown, "Player/Hands/LeftHand", "ShpereFist")["f"], 0.0);
    // Compared with the pulled-back position and not with the resting point, so the fist only has
    // to be well on its way two frames after the release.
    EXPECT_GT(ObjectAt(thrown, "Player/Hands/LeftHand")["position"][2].get<double>(),
              ObjectAt(during, "Player/Hands/LeftHand")["position"][2].get<double>() + 0.3);
    const json& later = printed[1];
    EXPECT_EQ(later["frame"], 90);
    EXPECT_NEAR(later["time"].get<double>(), 1.5, 1e-5);
    // Only that health was lost is checked, as the exact damage depends on the physics of the hit.
    EXPECT_LT(HealthOf(later, "Enemy"), 95);
    // Without --data-dir the run starts with an empty store, and this much of a fight saves
    // nothing.
    EXPECT_TRUE(later["store"].empty());
    EXPECT_TRUE(later["analytics"].is_array());
}

TEST(ScriptedRun, CallsJoystickAxesAndSceneLoadsActOnTheNamedObjects) {
    TempFolder dir;
    dir.Write("calls.json", R"([
        {"frame": 1, "do": "call", "object": "Hud/EnemyHealth", "component": "SliderWidget",
         "operation": "SetEnabled", "args": [false]},
        {"frame": 1, "do": "call", "object": "EnemyName", "operation": "SetActive", "args": [false]},
        {"frame": 1, "do": "joystick", "object": "PunchArea", "horizontal": 0.25, "vertical": -2},
        {"frame": 1, "do": "call", "object": "Player/Torso", "component": "MeshView", "operation": "SetMaterial",
         "args": ["materials/EnemyBody"]},
        {"frame": 2, "do": "dump"},
        {"frame": 3, "do": "loadScene", "scene": "Fight"},
        {"frame": 3, "do": "dump"}
    ])");
    // Runs at 30 frames a second, so that the times below also show whether --fps is obeyed.
    const GameRun run =
        RunGame({"--headless", "--script", dir / "calls.json", "--scene", "Fight", "--fps", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<json> dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 2u);

    const json& changed = dumps[0];
    // Frame 2 at 30 frames a second is about 0.067 s; at the usual 60 it would be half that.
    EXPECT_NEAR(changed["realTime"].get<double>(), 2.0 / 30.0, 1e-5);
    EXPECT_EQ(ComponentOf(ObjectAt(changed, "Hud/EnemyHealth"), "SliderWidget")["enabled"], false);
    // The script named this object just "EnemyName", so finding it changed at its full path shows
    // that short names are resolved.
    EXPECT_EQ(ObjectAt(changed, "Hud/EnemyName")["activeSelf"], false);
    json axes = ComponentOf(ObjectAt(changed, "Hud/PunchArea"), "Joystick")["fields"];
    EXPECT_NEAR(axes["horizontal"].get<double>(), 0.25, 1e-6);
    EXPECT_NEAR(axes["vertical"].get<double>(), -1.0, 1e-6);  // clamped
    EXPECT_EQ(ComponentOf(ObjectAt(changed, "Player/Torso"), "MeshView")["fields"]["material"],
              "materials/EnemyBody");

    // A fresh copy of the scene; the clock runs on.
    const json& reloaded = dumps[1];
    // The load and this dump are both set for frame 3, so the new scene must be in place before
    // the next action of the same frame runs.
    EXPECT_EQ(reloaded["frame"], 3);
    // Switched off in frame 1 by the script. Being on again proves that the scene was built anew
    // and not merely kept.
    EXPECT_EQ(ComponentOf(ObjectAt(reloaded, "Hud/EnemyHealth"), "SliderWidget")["enabled"], true);
    EXPECT_EQ(ObjectAt(reloaded, "Hud/EnemyName")["active"], true);
}

TEST(ScriptedRun, DataDirKeepsProgressInItsDatabaseUntilReset) {
    TempFolder dir;
    {
        // The store is closed at the end of this scope, before the game opens the same database.
        RecordingLog log;
        auto store = SqliteProgressStore::Open(dir / "progress.db", log);
        ASSERT_TRUE(store);
        store->SetInt("Money", 120);
    }
    dir.Write("dump.json", R"([{"frame": 0, "do": "dump"}])");
    // Runs the game on the same folder with extra options and returns the store it shows at frame
    // 0, before any play could change it. A run that printed nothing gives null, which equals none
    // of the expected values, so the comparison fails without indexing an empty list.
    auto storeOf = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--script", dir / "dump.json", "--data-dir", dir / ""};
        args.insert(args.end(), extra.begin(), extra.end());
        const GameRun run = RunGame(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<json> dumps = JsonLines(run.out);
        return dumps.empty() ? json() : dumps[0]["store"];
    };
    EXPECT_EQ(storeOf({}), json({{"Money", 120}}));
    // An empty object and not null: the run did print its store, and there was nothing in it.
    EXPECT_EQ(storeOf({"--reset-progress"}), json::object());
    EXPECT_EQ(storeOf({}), json::object());  // the reset was written to the file
}

// Without --scene the game opens the loader, which goes on to the scene the
// saved level progress points at: the round scene on a first run (where the
// tutorial starts), the levels after it in turn, wrapping past the last.
TEST(ScriptedRun, TheGameOpensTheLoaderWhichPicksTheLevelOfTheSavedProgress) {
    TempFolder dir;
    dir.Write("where.json",
              R"([{"frame": 0, "do": "dump"}, {"frame": 5, "do": "dump"}, {"frame": 6, "do": "end"}])");
    // The saved count of finished levels and the scene it must lead to. A count of 6 comes back to
    // the scene of 0, which is the wrap past the last level.
    const struct {
        int levelsComplete;
        const char* scene;
    } cases[] = {{0, "SimpleScene"}, {2, "Walk1"}, {5, "Walk2"}, {6, "SimpleScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelsComplete);
        {
            RecordingLog log;
            // The same database serves all cases, and each pass overwrites the count that the one
            // before left.
            auto store = SqliteProgressStore::Open(dir / "progress.db", log);
            ASSERT_TRUE(store);
            store->SetInt("LevelsComplete", c.levelsComplete);
        }
        const GameRun run = RunGame({"--headless", "--script", dir / "where.json", "--data-dir", dir / ""});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<json> dumps = JsonLines(run.out);
        ASSERT_EQ(dumps.size(), 2u);
        // The first dump, at frame 0, still sees the loader. Five frames later the level must have
        // replaced it.
        EXPECT_EQ(dumps[0]["scene"], "SceneManager");
        EXPECT_EQ(dumps[1]["scene"], c.scene);
    }
}

// The message starts with the colon that follows the file name, so the two can be joined and
// searched for as one piece.
struct BadScript {
    const char* text;
    const char* message;  // expected in the error after the file name
};

TEST(ScriptedRun, BadScriptsStopWithOneLineNamingFilePathAndExpectation) {
    // Positions are written as paths into the script and count from 0: "/0/args/1" is the second
    // argument of the first action. The last case expects only the colon, because the wording for
    // broken JSON is not fixed here.
    const BadScript cases[] = {
        {R"(7)", ": /: expected a list of actions"},
        {R"({"frame": 1})", ": /frame: a script has no key \"frame\""},  // the set-up form
        {R"([{"frame": 1}])", ": /0/do: missing: the action"},
        {R"([{"frame": 1, "do": "jump"}])", ": /0/do: unknown action \"jump\""},
        {R"([{"do": "end"}])", ": /0: expected exactly one of \"frame\""},
        {R"([{"frame": 1, "time": 2, "do": "end"}])", ": /0: expected exactly one of \"frame\""},
        {R"([{"frame": -1, "do": "end"}])", ": /0/frame: expected a frame count from 0"},
        {R"([{"time": "soon", "do": "end"}])", ": /0/time: expected seconds from 0"},
        {R"([{"frame": 1, "do": "pointerDown", "x": 3}])", ": /0: missing: \"y\""},
        {R"([{"frame": 1, "do": "pointerUp", "x": 3, "y": "low"}])", ": /0/y: expected a number"},
        {R"([{"frame": 1, "do": "keyDown", "key": "Hyper"}])", ": /0/key: unknown key \"Hyper\""},
        {R"([{"frame": 1, "do": "dump", "to": "x"}])", ": /0/to: a dump action has no key \"to\""},
        {R"([{"frame": 1, "do": "loadScene", "scene": "../Fight"}])",
         ": /0/scene: no scene named \"../Fight\""},
        {R"([{"frame": 1, "do": "call", "object": "Hud", "component": "Nope", "operation": "X"}])",
         ": /0/component: unknown component type \"Nope\""},
        {R"([{"frame": 1, "do": "call", "object": "Hud", "component": "Joystick", "operation": "Explode"}])",
         ": /0/operation: Joystick has no operation \"Explode\""},
        // Found out when the action runs, with the same kind of message.
        {R"([{"frame": 2, "do": "joystick", "object": "Nobody"}])",
         ": /0 (frame 2): no object \"Nobody\" in scene \"Fight\""},
        {R"([{"frame": 0, "do": "joystick", "object": "Hud"}])",
         ": /0 (frame 0): object \"Hud\" has no Joystick"},
        {R"([{"frame": 1, "do": "call", "object": "PunchArea", "component": "Joystick", "operation": "SetAxes",
              "args": [1, "left"]}])",
         ": /0/args/1: expected a number"},
        {R"([{"frame": 1, "do": "end"}, oops])", ": "},  // not JSON at all
    };
    TempFolder dir;
    const std::string file = dir / "bad.json";
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        dir.Write("bad.json", c.text);
        const GameRun run = RunGame({"--headless", "--script", file, "--scene", "Fight"});
        // The code is the same whether the mistake is found while reading the script or only when
        // the action runs.
        EXPECT_EQ(run.exitCode, 2);
        // Searching for the file name and message together makes sure that nothing comes between
        // them.
        EXPECT_NE(run.err.find(file + c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(CommandLine, BadArgumentsExitWithCodeTwoAndSayWhy) {
    TempFolder dir;
    // A valid script without actions, so the cases that use it can only fail because of the other
    // options.
    dir.Write("empty.json", "[]");
    // Covers unknown options, missing or impossible values, options that need or exclude each
    // other, and names that do not exist. 0x960 has the right form but no width, and 0.1 is a
    // number but below the lowest scale of 0.25.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--window", "540"}, "--window expects WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window expects WIDTHxHEIGHT"},
        {{"--scene"}, "--scene needs a value"},
        {{"--frames", "3"}, "--frames needs --screenshot FILE"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--frames expects a whole number of frames from 1"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script", "s.json"}, "--script needs --headless"},
        {{"--fps", "30"}, "--fps applies to"},
        {{"--render-scale", "0.1"}, "--render-scale expects auto or a number from 0.25 to 1, got \"0.1\""},
        {{"--render-scale", "half"}, "--render-scale expects auto or a number from 0.25 to 1"},
        {{"--headless", "--script", dir / "empty.json", "--render-scale", "0.5"},
         "--render-scale has nothing"},
        {{"--headless", "--script", "s.json", "--bench-frames", "3"}, "choose one of"},
        {{"--headless", "--script", "missing.json"}, "missing.json: cannot read the script"},
        {{"--headless", "--script", dir / "empty.json", "--scene", "Nowhere"},
         "no scene named \"Nowhere\" (scenes: "},
        {{"--scene", "Nowhere", "--mute"}, "no scene named \"Nowhere\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const GameRun run = RunGame(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Asking for help is not a mistake: it ends with 0, and its text goes to the standard output
    // instead of the error output.
    const GameRun help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace ff
