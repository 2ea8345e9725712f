// Recording sessions of the real game and playing them back: in the window
// and headless, after kill -9, from damaged files, as scripts, and the data
// folder's recent sessions.

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/sqlite/SqliteProgressStore.hpp"

namespace ff {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::Environment;
using test::GameRun;
using test::RunGame;
using test::RunGameAndSignal;
using test::TempFolder;

// For runs that open a window on a machine without display or sound. Tests append FF_TEST_INPUT to
// the result, so that pair stays last and can be swapped through back().
Environment Offscreen() {
    // Mesa keeps some allocations for the process's life (see GlDriverLeaks.hpp).
    return {
        {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
}

// Blank lines are skipped, so "a\nb\n\n" gives "b". Text without a non-empty line gives an empty
// string.
std::string LastLine(const std::string& text) {
    std::string last, line;
    std::istringstream lines(text);
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    return last;
}

// Returns the number of checkpoints a replay reports in its last output line, or -1 when that line
// is anything else. Since 0 is a valid count, callers that accept a replay without checkpoints
// test for 0 or more.
int MatchedCheckpoints(const GameRun& run) {
    const std::string line = LastLine(run.out);
    int matched = -1;
    // sscanf returns 1 as soon as the number is read, whatever follows it. The line is therefore
    // rebuilt from the number and compared whole: "replay: 5 checkpoints match, then more" scans
    // as 5 but still gives -1.
    if (std::sscanf(line.c_str(), "replay: %d checkpoints match", &matched) != 1) return -1;
    return line == "replay: " + std::to_string(matched) + " checkpoints match" ? matched : -1;
}

// A fight of presses and releases on the punch area, one "call" and a few
// seconds long (540 x 960, pixels from the bottom-left).
const char* kFightScript = R"([
    {"frame": 10, "do": "pointerDown", "x": 270, "y": 240},
    {"frame": 30, "do": "pointerMove", "x": 330, "y": 250},
    {"time": 0.9, "do": "pointerUp", "x": 330, "y": 250},
    {"time": 1.3, "do": "call", "object": "Enemy", "component": "HealthComponent",
     "operation": "TakeHit", "args": [7]},
    {"time": 1.6, "do": "keyDown", "key": "E"},
    {"time": 2.2, "do": "keyUp", "key": "E"},
    {"time": 2.5, "do": "pointerDown", "x": 200, "y": 300},
    {"time": 3.1, "do": "pointerUp", "x": 200, "y": 300},
    {"time": 4.2, "do": "end"}
])";

// Writes the fight script into the test's folder and records its headless run. The exit code is
// left to the caller, who must check it before reading the recording. The script ends at 4.2 s, so
// the recording has a checkpoint for each of four whole seconds and one for the end.
GameRun RecordScript(const TempFolder& dir, const std::string& recording) {
    dir.Write("fight.json", kFightScript);
    return RunGame({"--headless", "--script", dir / "fight.json", "--scene", "Fight", "--record", recording});
}

TEST(RecordReplay, AWindowSessionReplaysHeadlessAndInTheWindowWithEveryCheckpointMatching) {
    TempFolder dir;
    // Test input steps the game at a fixed 1/fps s per frame, and the replay
    // window under test input plays one recorded frame per drawn frame, so
    // frame 30 is the same moment in both however loaded the machine is.
    // F11 makes the window fullscreen (the offscreen display's size): the
    // replay's window must follow.
    dir.Write("play.json", R"([
        {"frame": 10, "key": "down", "name": "F11"},
        {"frame": 11, "key": "up", "name": "F11"},
        {"time": 0.3, "mouse": "down", "x": 270, "y": 700},
        {"time": 0.8, "mouse": "move", "x": 320, "y": 690},
        {"time": 1.2, "mouse": "up", "x": 320, "y": 690},
        {"time": 1.5, "key": "down", "name": "E"},
        {"time": 1.9, "key": "up", "name": "E"},
        {"frame": 30, "screenshot": ")" +
                               dir / "played.png" + R"("},
        {"time": 3.3, "quit": true}
    ])");
    Environment env = Offscreen();
    env.emplace_back("FF_TEST_INPUT", dir / "play.json");
    const std::string recording = dir / "window.ffrec";
    // At full resolution both times: a slow software renderer would lower it by the frame times.
    const GameRun played = RunGame(
        {"--scene", "Fight", "--data-dir", dir / "data", "--record", recording, "--render-scale", "1"}, env);
    // Fatal, because everything after this replays the recording made here.
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // The run was given a data folder too, so a recent session would have shown up there.
    EXPECT_FALSE(fs::exists(dir / "data/recordings")) << "--record replaces the recent sessions";

    const GameRun headless = RunGame({"--replay", recording, "--headless", "--dump", dir / "headless.json"});
    EXPECT_EQ(headless.exitCode, 0) << headless.out << headless.err;
    // Kept to compare with the window replay below, which has to match the same number and not
    // merely succeed.
    const int checkpoints = MatchedCheckpoints(headless);
    EXPECT_GE(checkpoints, 4) << headless.out;  // three seconds and the end
    EXPECT_NE(headless.out.find("window session of scene Fight"), std::string::npos) << headless.out;

    // In the window, with the caption hidden, frame 30 looks exactly as it did.
    // At eight times the speed the pacer has two frames or more due in every
    // loop, as on a loaded machine: each frame's steps are still met.
    dir.Write("watch.json", R"([
        {"frame": 1, "key": "down", "name": "H"},
        {"frame": 30, "screenshot": ")" +
                                dir / "replayed.png" + R"("},
        {"frame": 31, "screenshot": ")" +
                                dir / "replayed31.png" + R"("}
    ])");
    // Replaces the FF_TEST_INPUT pair, which was appended last, so the replay gets its own key and
    // screenshots instead of the input of the played session. The moves and presses of the fight
    // must now come from the recording alone.
    env.back() = {"FF_TEST_INPUT", dir / "watch.json"};
    const GameRun windowed = RunGame({"--replay", recording, "--speed", "8", "--dump", dir / "windowed.json",
                                      "--mute", "--render-scale", "1"},
                                     env);
    EXPECT_EQ(windowed.exitCode, 0) << windowed.out << windowed.err;
    // Eight times the speed may change how many frames are due per loop, but not how many
    // checkpoints are reached.
    EXPECT_EQ(MatchedCheckpoints(windowed), checkpoints) << windowed.out;
    ASSERT_TRUE(fs::exists(dir / "replayed.png"));
    // Frame 31 directly follows frame 30, so at this speed the two can fall due in the same loop.
    // Both pictures exist only if no frame is passed over between them.
    ASSERT_TRUE(fs::exists(dir / "replayed31.png"));
    int width = 0, height = 0, channels = 0;
    // Reads the picture's size without decoding its pixels.
    ASSERT_TRUE(stbi_info((dir / "played.png").c_str(), &width, &height, &channels));
    // Guards the comparison below: if F11 had done nothing while playing, both pictures could be
    // equal and still say nothing about the replay following a resize.
    EXPECT_NE(width, 540) << "fullscreen did not resize the played window";
    // The bytes are compared inside EXPECT_TRUE so that a mismatch does not print two whole PNG
    // files, as EXPECT_EQ would.
    EXPECT_TRUE(dir.Read("played.png") == dir.Read("replayed.png"))
        << "the replayed frame differs from the played one";

    // Both replays end in the same state, which is the played one's last.
    const json a = json::parse(dir.Read("headless.json"));
    const json b = json::parse(dir.Read("windowed.json"));
    // Only the objects and the frame number are compared, not the whole dumps.
    EXPECT_EQ(a["objects"], b["objects"]);
    EXPECT_EQ(a["frame"], b["frame"]);
    // Two replays that both stopped early would also agree, so the end must lie beyond the frame
    // of the screenshot.
    EXPECT_GT(a["frame"].get<int>(), 30);
}

TEST(RecordReplay, KilledAtRandomMomentsEveryRecordingReplaysUpToItsLastWholeFrame) {
    TempFolder dir;
    // Never ends by itself before the kill: headless, a million seconds of
    // frames take hours even on a fast machine.
    dir.Write("long.json", R"([
        {"frame": 10, "do": "pointerDown", "x": 270, "y": 240},
        {"time": 0.9, "do": "pointerUp", "x": 270, "y": 240},
        {"time": 1.5, "do": "pointerDown", "x": 300, "y": 260},
        {"time": 2.0, "do": "pointerUp", "x": 300, "y": 260},
        {"time": 1000000, "do": "end"}
    ])");
    // The fixed seed repeats the same delays with the same standard library. The frame at which
    // the kill lands still depends on the machine, so the checks below must hold for any frame.
    std::mt19937 random(13);
    std::uniform_int_distribution<int> delayMs(0, 1500);
    int cutShort = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string recording = dir / ("killed-" + std::to_string(i) + ".ffrec");
        // Half of them windowed sessions, half scripted ones: the same recorder behind both.
        const bool window = i % 2 == 1;
        // Ten minutes, far beyond the longest delay of 1.5 s, so a windowed session cannot quit by
        // itself before it is killed.
        dir.Write("quit.json", R"([{"time": 600, "quit": true}])");
        Environment env = Offscreen();
        env.emplace_back("FF_TEST_INPUT", dir / "quit.json");
        const std::vector<std::string> args =
            window ? std::vector<std::string>{"--scene",    "Fight",    "--mute", "--data-dir",
                                              dir / "data", "--record", recording}
                   : std::vector<std::string>{"--headless", "--script", dir / "long.json", "--scene",
                                              "Fight",      "--record", recording};
        // From the moment the recording has its header, any moment is as good.
        const GameRun killed = RunGameAndSignal(
            args, env, [&] { return fs::exists(recording) && fs::file_size(recording) > 0; }, delayMs(random),
            SIGKILL);
        // -1 marks a run that the signal ended. An ordinary exit code would mean that the session
        // closed its recording itself, and the checks below would then test something else.
        ASSERT_EQ(killed.exitCode, -1) << "the game was to be killed: " << killed.err;

        const GameRun replay = RunGame({"--replay", recording, "--headless"});
        // A recording that merely stops is not an error: the replay exits with 0 and only mentions
        // the cut on its error output. Damage, in the next test, exits with 2.
        EXPECT_EQ(replay.exitCode, 0) << i << ": " << replay.out << replay.err;
        // A kill within the first second can leave no checkpoint at all, so 0 is accepted. What is
        // ruled out is -1, a replay that did not end with its summary line.
        EXPECT_GE(MatchedCheckpoints(replay), 0) << i << ": " << replay.out;
        // Counted here and compared after the loop, so one failure shows how many of the twenty
        // sessions were not reported as cut.
        if (replay.err.find("cut short at frame") != std::string::npos) ++cutShort;
        // The kill can leave a half-written frame at the end, which must read as a cut and not as
        // damage.
        EXPECT_EQ(replay.err.find("damaged"), std::string::npos) << i << ": " << replay.err;
    }
    EXPECT_EQ(cutShort, 20) << "each killed session reads as cut short";
}

// Compares two copies of one recording, one cut at its middle byte and one with that byte changed.
// The cut copy tells which frame the byte belongs to, so the test needs no knowledge of the
// recording's layout.
TEST(RecordReplay, AChangedByteIsReportedWithItsFrameAndTheFramesBeforeItStillPlay) {
    TempFolder dir;
    ASSERT_EQ(RecordScript(dir, dir / "fight.ffrec").exitCode, 0);
    const std::string bytes = dir.Read("fight.ffrec");
    // Makes sure that there is a middle worth damaging, well away from the start of the recording.
    ASSERT_GT(bytes.size(), 1000u);
    const size_t middle = bytes.size() / 2;

    // Which frame the byte belongs to: the copy cut just before it says so.
    dir.Write("cut.ffrec", bytes.substr(0, middle));
    // The cut falls inside a frame, so the frame named here is the one that the changed byte will
    // spoil.
    const GameRun cut = RunGame({"--replay", dir / "cut.ffrec", "--headless"});
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    int frame = 0;
    const size_t at = cut.err.find("cut short at frame ");
    ASSERT_NE(at, std::string::npos) << cut.err;
    // "cut short at frame " is 19 characters long, so this starts at the number; stoi stops at the
    // first character that is not a digit.
    frame = std::stoi(cut.err.substr(at + 19));
    // Beyond frame 60 the first second's checkpoint lies before the damage, which the last check
    // on the damaged copy relies on.
    ASSERT_GT(frame, 60);

    std::string changed = bytes;
    // Flips a single bit, so the byte is certain to differ whatever it was, and the length of the
    // recording stays the same.
    changed[middle] = static_cast<char>(changed[middle] ^ 0x20);
    dir.Write("changed.ffrec", changed);
    const std::string changedPath = dir / "changed.ffrec";
    const GameRun damaged = RunGame({"--replay", changedPath, "--headless"});
    // The frames before the damage are played, yet the exit code still reports failure, so a
    // calling script cannot take it for a complete replay.
    EXPECT_EQ(damaged.exitCode, 2);
    // One line; what failed (a checksum, a length check) depends on where the byte fell.
    const std::string line = LastLine(damaged.err);
    // rfind with position 0 matches only at the start of the line, so the program name, path and
    // frame must come first and in this order. The text after the bracket is left open.
    EXPECT_EQ(
        line.rfind("fistfight: " + changedPath + ": damaged at frame " + std::to_string(frame) + " (", 0), 0u)
        << damaged.err;
    // The spoiled frame itself is not played: damage at frame 130 must announce 129 frames.
    EXPECT_TRUE(line.ends_with("; replaying the " + std::to_string(frame - 1) + " frames before it")) << line;
    // One newline means that the whole error output is the line checked above.
    EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;
    // What plays before it is the same as the cut copy's.
    EXPECT_EQ(MatchedCheckpoints(damaged), MatchedCheckpoints(cut));
    // Equality alone would also hold if both replays had failed with -1.
    EXPECT_GE(MatchedCheckpoints(damaged), 1);

    std::string otherVersion = bytes;
    // The format version is read from this byte, so a 9 here must come back as version 9 in the
    // message.
    otherVersion[6] = 9;
    dir.Write("v9.ffrec", otherVersion);
    dir.Write("text.ffrec", "[{\"frame\": 1}]");
    // Three inputs that cannot be played at all: another format version, plain text, and a path
    // where nothing was written.
    const struct {
        std::string file;
        std::string says;
    } unreadable[] = {
        {dir / "v9.ffrec", "recorded in format version 9, this game reads version 1"},
        {dir / "text.ffrec", "not a recording"},
        {dir / "none.ffrec", "cannot read the file"},
    };
    for (const auto& u : unreadable) {
        const GameRun run = RunGame({"--replay", u.file, "--headless"});
        EXPECT_EQ(run.exitCode, 2) << u.file;
        // Compares the start of the output only, so more detail may follow the expected words.
        EXPECT_EQ(run.err.rfind("fistfight: " + u.file + ": " + u.says, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // No summary either: such a recording is turned down before anything is replayed.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// A session with pauses in it: Escape with a punch held through the pause,
// a setting changed on the pause screen (hit effects off: no hit-stop
// after), resume, and the window going to the background and back. Its
// replay and its script pause alike, so every checkpoint matches.
TEST(RecordReplay, ASessionWithPausesReplaysAndItsScriptToo) {
    TempFolder dir;
    // 540 x 960, pixels from the bottom-left: the pause panel's HIT EFFECTS
    // and RESUME sit 130 below and 145 above the centre.
    dir.Write("paused.json", R"([
        {"frame": 10, "do": "pointerDown", "x": 270, "y": 240},
        {"frame": 30, "do": "keyDown", "key": "Escape"}, {"frame": 31, "do": "keyUp", "key": "Escape"},
        {"frame": 34, "do": "pointerUp", "x": 270, "y": 240},
        {"frame": 36, "do": "pointerDown", "x": 270, "y": 350}, {"frame": 37, "do": "pointerUp", "x": 270, "y": 350},
        {"frame": 40, "do": "pointerDown", "x": 270, "y": 625}, {"frame": 41, "do": "pointerUp", "x": 270, "y": 625},
        {"frame": 60, "do": "focus", "focused": false}, {"frame": 64, "do": "focus", "focused": true},
        {"frame": 68, "do": "pointerDown", "x": 270, "y": 625}, {"frame": 69, "do": "pointerUp", "x": 270, "y": 625},
        {"frame": 90, "do": "pointerDown", "x": 270, "y": 240}, {"frame": 140, "do": "pointerUp", "x": 270, "y": 240},
        {"time": 4.0, "do": "dump"},
        {"time": 4.0, "do": "end"}
    ])");
    const GameRun played = RunGame({"--headless", "--script", dir / "paused.json", "--scene", "Fight",
                                    "--record", dir / "paused.ffrec"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // The script's dump names no file, so it is printed to the standard output as one line of
    // JSON.
    const json end = json::parse(LastLine(played.out));
    // Shows that the press at y 350, which is 480 - 130, reached HIT EFFECTS and that the change
    // was saved.
    EXPECT_EQ(end["store"]["HitFeedbackOff"], 1);
    // Both pauses must have ended: Escape's through the press at frame 40, and the one from losing
    // focus through the press at frame 68, as regaining focus at frame 64 is followed by a press
    // on RESUME.
    EXPECT_EQ(end["paused"], false);
    // Four seconds at 60 frames a second are 240 frames, so a count that ran on through the pauses
    // would reach 240.
    EXPECT_LT(end["frame"].get<int>(), 240) << "paused frames ran no game frame";

    const GameRun replayed = RunGame({"--replay", dir / "paused.ffrec", "--headless"});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
    EXPECT_GE(MatchedCheckpoints(replayed), 4) << replayed.out;

    const GameRun converted =
        RunGame({"--replay", dir / "paused.ffrec", "--to-script", dir / "paused-test.json"});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    // No --scene here, because a converted script names its scene itself and would clash with the
    // option.
    const GameRun asScript = RunGame({"--headless", "--script", dir / "paused-test.json"});
    // The converted script carries the checkpoints as actions, and a state that differs ends the
    // run with 1, so 0 means that they all matched.
    EXPECT_EQ(asScript.exitCode, 0) << asScript.err;
}

// Follows one recording through every form: converted to a script, played and recorded again,
// altered so that it must fail, and stopped halfway.
TEST(RecordReplay, ARecordingTurnedIntoAScriptReplaysAndFailsWhereThePlayChanges) {
    TempFolder dir;
    ASSERT_EQ(RecordScript(dir, dir / "fight.ffrec").exitCode, 0);
    const GameRun converted =
        RunGame({"--replay", dir / "fight.ffrec", "--to-script", dir / "fight-test.json"});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const json script = json::parse(dir.Read("fight-test.json"));
    EXPECT_EQ(script["scene"], "Fight");
    int checkpoints = 0, calls = 0;
    // Counts the two kinds of action whose number is known in advance from the fight script.
    for (const json& a : script["actions"]) {
        checkpoints += a["do"] == "checkpoint" ? 1 : 0;
        calls += a["do"] == "call" ? 1 : 0;
    }
    EXPECT_EQ(checkpoints, 5);  // four seconds and the end
    // The script's single "call" must survive both the recording and the conversion.
    EXPECT_EQ(calls, 1);

    // The script plays the recording again; recorded in turn, it replays too.
    const GameRun asScript =
        RunGame({"--headless", "--script", dir / "fight-test.json", "--record", dir / "again.ffrec"});
    EXPECT_EQ(asScript.exitCode, 0) << asScript.err;
    const GameRun again = RunGame({"--replay", dir / "again.ffrec", "--headless"});
    // Also covers a failed run of the second recording, which would give -1 instead of 5.
    EXPECT_EQ(MatchedCheckpoints(again), 5) << again.out << again.err;

    // A game that comes to play differently fails at the first checkpoint after the change.
    json changed = script;
    // A reference into the copy, so the edits below change what is written out and leave the
    // converted script as it was.
    json& actions = changed["actions"];
    for (json& a : actions) {
        // The hit takes 8 instead of 7. It comes at 1.3 s, frame 78, after the checkpoint of frame
        // 60 and before that of frame 120, so frame 120 is the first that can notice.
        if (a["do"] == "call") a["args"] = json::array({8});
    }
    dir.Write("changed.json", changed.dump());
    const GameRun differs = RunGame({"--headless", "--script", dir / "changed.json"});
    // Code 1 is for a run whose play differs, while 2 is for input that cannot be used.
    EXPECT_EQ(differs.exitCode, 1);
    EXPECT_NE(differs.err.find("(frame 120): the state differs from the checkpoint"), std::string::npos)
        << differs.err;

    // --until-frame stops there, and --dump shows that frame's state.
    const GameRun until = RunGame(
        {"--replay", dir / "fight.ffrec", "--headless", "--until-frame", "70", "--dump", dir / "70.json"});
    EXPECT_EQ(until.exitCode, 0) << until.err;
    // Only the checkpoint of frame 60 lies within 70 frames. Stopping early does not add one for
    // the end.
    EXPECT_EQ(MatchedCheckpoints(until), 1);
    EXPECT_EQ(json::parse(dir.Read("70.json"))["frame"], 70);
}

TEST(RecordReplay, TheCrashReportNamesTheSessionsRecordingWhichReplaysUpToTheCrash) {
#if defined(__SANITIZE_ADDRESS__)
    // Skipping also leaves the test here, so nothing below runs in such a build.
    GTEST_SKIP() << "the sanitizer's own report replaces the game's under AddressSanitizer";
#endif
    TempFolder dir;
    dir.Write("quit.json", R"([{"time": 600, "quit": true}])");
    Environment env = Offscreen();
    env.emplace_back("FF_TEST_INPUT", dir / "quit.json");
    // Without --record the session goes to the data folder under a name the test does not know, so
    // the folder is watched instead of a file.
    const std::string folder = dir / "data/recordings";
    auto recordingHasFrames = [&] {
        std::error_code ec;
        // The folder may not exist yet when this is first asked. With the error code the iterator
        // is then simply at its end, where the plain constructor would throw.
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.file_size(ec) > 300) return true;
        return false;
    };
    // The signal is sent from outside, 300 ms after the condition first holds, and takes the place
    // of a real invalid memory access.
    const GameRun crashed = RunGameAndSignal({"--scene", "Fight", "--mute", "--data-dir", dir / "data"}, env,
                                             recordingHasFrames, 300, SIGSEGV);
    // The game must still die of the signal after it has written its report, and not turn the
    // crash into an ordinary exit.
    ASSERT_EQ(crashed.exitCode, -1);
    const std::string says = "fistfight: the session up to the crash is recorded in ";
    const size_t at = crashed.err.find(says);
    ASSERT_NE(at, std::string::npos) << crashed.err;
    const size_t start = at + says.size();
    // The path runs up to the next space, so the temporary folder's own path must not contain one.
    // Without a space after it, the length becomes larger than what is left and substr takes the
    // rest of the text.
    const std::string path = crashed.err.substr(start, crashed.err.find(' ', start) - start);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder));
    const GameRun replay = RunGame({"--replay", path, "--headless"});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    // The crash may come before the first whole second, so a replay with no checkpoints is
    // accepted, but the summary line must be there.
    EXPECT_GE(MatchedCheckpoints(replay), 0);
}

TEST(RecordReplay, TheDataFolderKeepsTheLastFiveSessionsUnlessTheSettingIsOff) {
    TempFolder dir;
    // Fills the folder to the limit beforehand, so that a single run is enough to push one session
    // out. The contents do not matter, only the names do.
    fs::create_directories(dir / "data/recordings");
    for (int i = 0; i < 5; ++i)
        dir.Write("data/recordings/session-20000101-00000" + std::to_string(i) + "-00.ffrec", "old");
    dir.Write("data/recordings/notes.txt", "not a recording: left alone");
    dir.Write("quit.json", R"([{"frame": 5, "quit": true}])");
    Environment env = Offscreen();
    env.emplace_back("FF_TEST_INPUT", dir / "quit.json");
    const std::vector<std::string> play = {"--scene", "Fight", "--mute", "--data-dir", dir / "data"};
    // Directory entries come in no particular order, so they are sorted. That puts "notes.txt"
    // before every "session-" name, and the sessions in the order of the times in their names.
    auto sessions = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "data/recordings"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    ASSERT_EQ(RunGame(play, env).exitCode, 0);
    std::vector<std::string> names = sessions();
    // Fatal, because the checks below index up to names[5]. The count is five old sessions and one
    // new, less the oldest, plus the notes.
    ASSERT_EQ(names.size(), 6u);  // five sessions and the notes
    EXPECT_EQ(names[0], "notes.txt");
    EXPECT_EQ(names[1], "session-20000101-000001-00.ffrec") << "the oldest went";
    // The new session sorts last because its time is later than the made-up ones. Its exact name
    // depends on the clock, so only its beginning is checked, and that it is not the newest of the
    // old ones.
    EXPECT_TRUE(names[5].rfind("session-", 0) == 0 && names[5] != "session-20000101-000004-00.ffrec");
    const GameRun replay = RunGame({"--replay", dir / ("data/recordings/" + names[5]), "--headless"});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    // The input quits at frame 5, so the recording must hold exactly the frames that were played,
    // up to the last one.
    EXPECT_NE(replay.out.find(", 5 frames,"), std::string::npos) << replay.out;

    {
        // The inner scope closes the database before the game opens the same one.
        RecordingLog log;
        auto store = SqliteProgressStore::Open(dir / "data/progress.db", log);
        ASSERT_TRUE(store);
        store->SetInt("RecordSessions", 0);
    }
    ASSERT_EQ(RunGame(play, env).exitCode, 0);
    // Comparing the full list catches both a new recording and a clean-up of the old ones.
    EXPECT_EQ(sessions(), names) << "with the setting off nothing is recorded or removed";
}

TEST(RecordReplay, ReplayArgumentsThatDoNotFitSayWhyWithCodeTwo) {
    // Each case pairs a command line with words its error must contain. The files named here are
    // not created by the test, so the complaint has to be about the arguments themselves. The
    // numbers cover a value above the range, a comma in place of the decimal point, and frame 0
    // where counting starts at 1.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--replay", "r.ffrec", "--scene", "Fight"}, "--scene does not go with --replay"},
        {{"--replay", "r.ffrec", "--record", "x.ffrec"}, "--record does not go with --replay"},
        {{"--replay", "r.ffrec", "--headless", "--speed", "2"}, "--speed is for the window"},
        {{"--replay", "r.ffrec", "--speed", "16"}, "--speed expects a number from 0.25 to 8, got \"16\""},
        {{"--replay", "r.ffrec", "--speed", "0,5"}, "--speed expects a number from 0.25 to 8"},
        {{"--replay", "r.ffrec", "--until-frame", "0"}, "--until-frame expects a frame number from 1"},
        {{"--replay", "r.ffrec", "--to-script", "s.json", "--headless"}, "--to-script only converts"},
        {{"--until-frame", "5"}, "--until-frame needs --replay FILE"},
        {{"--dump", "d.json"}, "--dump needs --replay FILE"},
        {{"--headless"}, "--headless needs --script FILE (or --replay FILE)"},
        {{"--record"}, "--record needs a value"},
    };
    for (const auto& c : cases) {
        const GameRun run = RunGame(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        // The words may stand anywhere in the output, so the text around them can change without
        // breaking the test.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// First runs a script that sets its own scene, seed, screen and store, then checks that options
// for the same things are refused, along with scripts whose own contents are wrong.
TEST(RecordReplay, AScriptThatSetsUpItsRunClashesWithNothingOnTheCommandLine) {
    TempFolder dir;
    dir.Write("setup.json", R"({"scene": "Fight", "seed": 3, "screen": [600, 900], "store": {"Money": 50},
        "actions": [{"frame": 2, "do": "dump"}, {"frame": 2, "do": "end"}]})");
    const GameRun run = RunGame({"--headless", "--script", dir / "setup.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json dump = json::parse(LastLine(run.out));
    EXPECT_EQ(dump["scene"], "Fight");
    EXPECT_EQ(dump["screen"], json::array({600, 900}));
    // Together with the scene and screen above, this shows that the set-up was applied without any
    // option on the command line.
    EXPECT_EQ(dump["store"]["Money"], 50);

    // An empty script means the good setup.json with extra options; otherwise the text is written
    // to bad.json and run without any. Refusing --data-dir matters most, because a script that
    // sets the whole store would overwrite saved progress.
    const struct {
        std::vector<std::string> extra;
        std::string script;
        const char* says;
    } cases[] = {
        {{"--scene", "Walk1"}, "", "names its scene (\"Fight\"); leave out --scene"},
        {{"--window", "540x960"}, "", "sets its screen; leave out --window"},
        {{"--data-dir", dir / "data"}, "", "sets the whole store, which would replace the progress saved"},
        {{}, R"({"actions": [], "speed": 2})", "a script has no key \"speed\""},
        {{}, R"({"scene": "Nowhere", "actions": []})", "/scene: no scene named \"Nowhere\""},
        {{},
         R"([{"frame": 1, "do": "checkpoint", "hash": "12"}])",
         "expected a state hash of 16 hexadecimal"},
        {{},
         R"([{"frame": 1, "do": "frameTime", "seconds": 2}])",
         "expected the seconds of a frame, from 0 to 1"},
    };
    for (const auto& c : cases) {
        const std::string file = c.script.empty() ? dir / "setup.json" : dir / "bad.json";
        // bad.json is rewritten for each case that has a script of its own, so no case sees the
        // text of an earlier one.
        if (!c.script.empty()) dir.Write("bad.json", c.script);
        std::vector<std::string> args = {"--headless", "--script", file};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const GameRun bad = RunGame(args);
        // Both kinds of mistake, in the options and in the script, end with the same code.
        EXPECT_EQ(bad.exitCode, 2) << c.says;
        EXPECT_NE(bad.err.find(c.says), std::string::npos) << bad.err;
    }
}

}  // namespace
}  // namespace ff
