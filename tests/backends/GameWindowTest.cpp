// The real game in an offscreen window: input pushed through SDL's event
// queue, screenshots written by the game itself, sound on SDL's disk driver.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/store/sqlite/SqliteProgressStore.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

using ff::TestWorld;
using test::Environment;
using test::GameRun;
using test::RunGame;
using test::RunGameUnprivileged;
using test::TempFolder;

class Png {
  public:
    explicit Png(const std::string& path) {
        unsigned char* data = stbi_load(path.c_str(), &width_, &height_, nullptr, 3);
        if (data) {
            rgb_.assign(data, data + static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
            stbi_image_free(data);
        }
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // x, y from the top-left, as the window's mouse coordinates.
    int Brightness(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
        return rgb_[i] + rgb_[i + 1] + rgb_[i + 2];
    }
    size_t DistinctColours() const {
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 2 < rgb_.size(); i += 3)
            colours.insert(static_cast<uint32_t>(rgb_[i]) << 16 | static_cast<uint32_t>(rgb_[i + 1]) << 8 |
                           rgb_[i + 2]);
        return colours.size();
    }
    // Pixels inside the box (top-left x0, y0, size w x h) that differ from `other`.
    int DifferentPixels(const Png& other, int x0, int y0, int w, int h) const {
        int count = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (std::abs(Brightness(x, y) - other.Brightness(x, y)) > 12) ++count;
        return count;
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgb_;
};

// Mesa's software driver keeps a few allocations for the life of the process
// and is unloaded at exit (see GlDriverLeaks.hpp), so a sanitized game that
// drew would report them; its own memory is checked by the headless runs.
const std::pair<std::string, std::string> kNoDriverLeakReport{"ASAN_OPTIONS", "detect_leaks=0"};

Environment Offscreen() {
    return {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, kNoDriverLeakReport};
}

// Where the fight scene puts an object on the 540x960 window, in PNG pixels
// from the top-left, through the camera conversion the game draws with.
struct Pixel {
    int x = 0, y = 0;
};

Pixel FightPixelOf(const std::string& fighter, const std::string& point) {
    TestWorld::Options options;
    options.screen = {540, 960};
    TestWorld world(options);
    EXPECT_TRUE(world.LoadScene("Fight"));
    world.Step();
    auto childNamed = [](const SceneObject* parent, const std::string& name) -> const SceneObject* {
        if (parent)
            for (const auto& child : parent->Children())
                if (child->name == name) return child.get();
        return nullptr;
    };
    const SceneObject* found = childNamed(childNamed(world->FindObject(fighter), "Hands"), point);
    if (!found) {
        ADD_FAILURE() << "no " << fighter << "/Hands/" << point;
        return {};
    }
    const Vec3 s = Camera::MainWorldToScreen(world.GetWorld(), found->GetNode().WorldPosition());
    return {static_cast<int>(s.x), 960 - static_cast<int>(s.y)};
}

float Peak(const std::string& rawFloats) {
    std::vector<float> samples(rawFloats.size() / sizeof(float));
    std::memcpy(samples.data(), rawFloats.data(), samples.size() * sizeof(float));
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(GameWindow, APressHeldThroughSdlPullsTheFistBackAndItsReleaseLandsAHitWithSound) {
    TempFolder dir;
    // At a fixed step every frame is 1/60 s of game time however long it takes
    // to draw, so this is the same fight on a fast machine and on a loaded one:
    // the release comes fully charged, after half a second of pulling, and the
    // throw glances off the opponent's guard into its body. The enemy stands straight ahead, so the
    // press takes the left fist; (270, 700) lies on the punch area, the lower
    // half of the window.
    dir.Write("input.json", R"([
        {"time": 0.3, "screenshot": ")" +
                                dir / "before.png" + R"("},
        {"time": 0.35, "mouse": "down", "x": 270, "y": 700},
        {"time": 1.2, "screenshot": ")" +
                                dir / "held.png" + R"("},
        {"time": 1.25, "mouse": "up", "x": 270, "y": 700},
        {"time": 2.1, "screenshot": ")" +
                                dir / "after.png" + R"("},
        {"time": 2.15, "quit": true}
    ])");
    Environment env = {{"SDL_VIDEODRIVER", "offscreen"},
                       {"SDL_AUDIODRIVER", "disk"},
                       {"SDL_DISKAUDIOFILE", dir / "sound.raw"},
                       {"FF_TEST_INPUT", dir / "input.json"},
                       kNoDriverLeakReport};
    const GameRun run = RunGame({"--scene", "Fight", "--fixed-step", "--data-dir", dir / "data"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const Png before(dir / "before.png");
    const Png held(dir / "held.png");
    const Png after(dir / "after.png");
    ASSERT_EQ(before.Width(), 540);
    ASSERT_EQ(before.Height(), 960);
    ASSERT_EQ(held.Width(), 540);
    ASSERT_EQ(after.Width(), 540);
    EXPECT_GT(before.DistinctColours(), 200u) << "a blank or flat frame";
    EXPECT_GT(held.DistinctColours(), 200u);

    // A fist left its rest point: the one on the opponent's side, which depends
    // on where the opponent stepped to. (Pulled back, it sits beside the torso,
    // half hidden from this camera; the scripted run checks its exact place.)
    int movedFists = 0;
    for (const char* side : {"Left", "Right"}) {
        const Pixel rest = FightPixelOf("Player", std::string(side) + "Rest");
        const Pixel pulled = FightPixelOf("Player", std::string(side) + "PrePunch");
        ASSERT_GT(pulled.y - rest.y, 30) << "pulled back towards the viewer is down the screen";
        if (held.DifferentPixels(before, rest.x - 8, rest.y - 8, 16, 16) > 100) ++movedFists;
    }
    EXPECT_GE(movedFists, 1);
    // The joystick shows where the finger went down.
    EXPECT_GT(held.DifferentPixels(before, 240, 670, 60, 60), 1500);

    // The hit landed: the opponent's bar (top right) is shorter.
    EXPECT_GT(after.DifferentPixels(held, 270, 15, 270, 45), 100);
    // And it was heard: the disk driver's float samples are not all silence.
    const std::string sound = dir.Read("sound.raw");
    ASSERT_GE(sound.size(), sizeof(float) * 1024);
    EXPECT_GT(Peak(sound), 0.01f);
    EXPECT_TRUE(std::filesystem::exists(dir / "data/progress.db"));
}

TEST(GameWindow, TheFpsLabelShowsAfterASecondAndF3HidesIt) {
    TempFolder dir;
    dir.Write("input.json", R"([
        {"frame": 1, "screenshot": ")" +
                                dir / "early.png" + R"("},
        {"time": 1.4, "screenshot": ")" +
                                dir / "shown.png" + R"("},
        {"time": 1.45, "key": "down", "name": "F3"},
        {"time": 1.5, "key": "up", "name": "F3"},
        {"time": 1.6, "screenshot": ")" +
                                dir / "hidden.png" + R"("},
        {"time": 1.65, "quit": true}
    ])");
    Environment env = Offscreen();
    env.emplace_back("FF_TEST_INPUT", dir / "input.json");
    const GameRun run = RunGame(
        {"--scene", "Fight", "--fixed-step", "--show-fps", "--mute", "--data-dir", dir / "data"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Png early(dir / "early.png");
    const Png shown(dir / "shown.png");
    const Png hidden(dir / "hidden.png");
    ASSERT_EQ(shown.Width(), 540);
    // Top-left corner, above the player's bar: nothing in the first frame
    // (no second measured yet), the label later, nothing once toggled off.
    EXPECT_EQ(early.DifferentPixels(hidden, 0, 0, 160, 34), 0);
    EXPECT_GT(shown.DifferentPixels(hidden, 0, 0, 160, 34), 600);
    EXPECT_EQ(shown.DifferentPixels(hidden, 200, 0, 340, 34), 0);
}

// Escape shows the pause screen, its RESUME goes back to the fight, and
// Escape on the pause screen ends the game.
TEST(GameWindow, EscapeShowsThePauseScreenResumeGoesOnAndEscapeOnItQuits) {
    TempFolder dir;
    // RESUME sits 145 pixels above the centre of the 540 x 960 window.
    dir.Write("input.json", R"([
        {"frame": 20, "screenshot": ")" +
                                dir / "running.png" + R"("},
        {"frame": 21, "key": "down", "name": "Escape"}, {"frame": 22, "key": "up", "name": "Escape"},
        {"frame": 25, "screenshot": ")" +
                                dir / "paused.png" + R"("},
        {"frame": 26, "mouse": "down", "x": 270, "y": 335}, {"frame": 27, "mouse": "up", "x": 270, "y": 335},
        {"frame": 35, "screenshot": ")" +
                                dir / "resumed.png" + R"("},
        {"frame": 40, "key": "down", "name": "Escape"}, {"frame": 41, "key": "up", "name": "Escape"},
        {"frame": 45, "key": "down", "name": "Escape"},
        {"frame": 300, "screenshot": ")" +
                                dir / "never.png" + R"("},
        {"frame": 301, "quit": true}
    ])");
    Environment env = Offscreen();
    env.emplace_back("FF_TEST_INPUT", dir / "input.json");
    const GameRun run = RunGame({"--scene", "Fight", "--mute", "--data-dir", dir / "data"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Png running(dir / "running.png");
    const Png paused(dir / "paused.png");
    const Png resumed(dir / "resumed.png");
    ASSERT_EQ(paused.Width(), 540);
    // The panel (PAUSED, RESUME) covers the middle of the screen, then goes.
    EXPECT_GT(paused.DifferentPixels(running, 100, 200, 340, 400), 40000);
    EXPECT_GT(paused.DifferentPixels(resumed, 100, 200, 340, 400), 40000);
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png")) << "the second Escape ended the game";
}

TEST(GameWindow, ScreenshotModeRendersTheGivenWindowSize) {
    TempFolder dir;
    const GameRun run = RunGame({"--scene", "Fight", "--screenshot", dir / "shot.png", "--frames", "3",
                                 "--window", "360x640", "--mute", "--data-dir", dir / "data"},
                                Offscreen());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Png shot(dir / "shot.png");
    EXPECT_EQ(shot.Width(), 360);
    EXPECT_EQ(shot.Height(), 640);
    EXPECT_GT(shot.DistinctColours(), 200u);
}

TEST(GameWindow, ARunThatCannotSaveSaysSoAlongTheBottomOfTheWindow) {
    namespace fs = std::filesystem;
    TempFolder dir;
    // Shots and folders an unprivileged game may write or read.
    fs::create_directories(dir / "shots");
    fs::permissions(dir / "shots", fs::perms::all);
    auto shoot = [&](const std::string& name, const std::string& data, bool unprivileged) {
        const std::vector<std::string> args = {"--scene",  "Fight", "--screenshot", dir / "shots/" + name,
                                               "--frames", "3",     "--mute",       "--data-dir",
                                               data};
        const GameRun run =
            unprivileged ? RunGameUnprivileged(args, Offscreen()) : RunGame(args, Offscreen());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    };
    shoot("saving.png", dir / "saving", false);

    RecordingLog log;
    auto otherGame = SqliteProgressStore::Open(dir / "busy/progress.db", log);  // holds the folder
    ASSERT_TRUE(otherGame);
    const GameRun busy = shoot("busy.png", dir / "busy", false);
    otherGame.reset();
    EXPECT_NE(busy.err.find("another running game saves into"), std::string::npos) << busy.err;

    {
        auto saved = SqliteProgressStore::Open(dir / "readonly/progress.db", log);
        ASSERT_TRUE(saved);
        saved->SetInt("Money", 700);
    }
    fs::permissions(dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    const GameRun readOnly = shoot("readonly.png", dir / "readonly", true);
    fs::permissions(dir / "readonly", fs::perms::owner_all);
    EXPECT_NE(readOnly.err.find("cannot be written"), std::string::npos) << readOnly.err;
    EXPECT_NE(readOnly.err.find("the 1 saved values"), std::string::npos)
        << "it read the folder: " << readOnly.err;

    // The note's panel sits along the bottom edge, below the hint (540x960).
    const Png saving(dir / "shots/saving.png");
    const Png inUse(dir / "shots/busy.png");
    const Png unwritable(dir / "shots/readonly.png");
    ASSERT_EQ(inUse.Width(), 540);
    ASSERT_EQ(unwritable.Width(), 540);
    EXPECT_GT(inUse.DifferentPixels(saving, 80, 918, 380, 36), 5000);
    EXPECT_GT(unwritable.DifferentPixels(saving, 80, 918, 380, 36), 5000);
    EXPECT_GT(unwritable.DifferentPixels(inUse, 80, 918, 380, 36), 300) << "each says why";
}

// Below scale 1 the world is drawn smaller and stretched to the window; the
// HUD is drawn after, at the window's own resolution, so it stays pixel for
// pixel what it is at scale 1.
TEST(GameWindow, ARenderScaleBelowOneBlursTheWorldButNotTheHud) {
    TempFolder dir;
    const auto shoot = [&](const std::string& scale) {
        const std::string file = dir / ("shot-" + scale + ".png");
        const GameRun run =
            RunGame({"--scene", "Fight", "--screenshot", file, "--frames", "3", "--render-scale", scale,
                     "--mute", "--data-dir", dir / ("data-" + scale)},
                    Offscreen());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return Png(file);
    };
    const Png full = shoot("1");
    const Png half = shoot("0.5");
    ASSERT_EQ(half.Width(), 540);
    ASSERT_EQ(half.Height(), 960);
    // The health bars and names across the top.
    EXPECT_EQ(half.DifferentPixels(full, 20, 30, 500, 70), 0);
    // The fighters' edges in the middle of the screen.
    EXPECT_GT(half.DifferentPixels(full, 100, 250, 340, 450), 200);
}

TEST(GameWindow, BenchModePrintsTheFrameCostsAsNameValueLines) {
    TempFolder dir;
    const GameRun run = RunGame(
        {"--scene", "Fight", "--bench-frames", "20", "--mute", "--data-dir", dir / "data"}, Offscreen());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, std::string> values;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) values[line.substr(0, colon)] = line.substr(colon + 2);
    }
    EXPECT_EQ(values["frames"], "20");
    for (const char* name :
         {"frame_ms", "frame_cpu_ms", "logic_ms", "physics_ms", "render_submit_ms", "gpu_finish_ms",
          "draw_calls_per_frame", "heap_allocations_per_frame", "frames_that_allocated"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(values.count(name)) << run.out;
        EXPECT_GE(std::stod(values[name]), 0.0);
    }
    EXPECT_GT(std::stod(values["render_submit_ms"]), 0.0);
    EXPECT_GE(std::stod(values["draw_calls_per_frame"]), 2.0);
    // The whole frame, drawing included, costs at least its CPU part.
    EXPECT_GE(std::stod(values["frame_ms"]), std::stod(values["frame_cpu_ms"]));
    // Benchmarks measure the renderer at full resolution, whatever it runs on.
    EXPECT_EQ(values["render_scale"], "1.00");
}

// The start-up benchmark's clock: one byte on the pipe it names once the first
// frame is out, however many frames follow, and the pipe closed after it.
TEST(GameWindow, TheFirstFrameIsSignalledOnceOnThePipeTheEnvironmentNames) {
    TempFolder dir;
    dir.Write("quit.json", R"([{"frame": 3, "quit": true}])");
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    fcntl(pipeEnds[1], F_SETFD, 0);  // the game's end
    Environment env = Offscreen();
    env.push_back({"FF_TEST_INPUT", dir / "quit.json"});
    env.push_back({"FF_FIRST_FRAME_FD", std::to_string(pipeEnds[1])});
    const GameRun run = RunGame({"--scene", "Fight", "--mute", "--data-dir", dir / "data"}, env);
    close(pipeEnds[1]);
    char bytes[4] = {};
    const ssize_t first = read(pipeEnds[0], bytes, sizeof(bytes));
    const ssize_t after = read(pipeEnds[0], bytes, sizeof(bytes));
    close(pipeEnds[0]);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(after, 0);
}

// A value that names no pipe the game may write to (its own output among them)
// stops it with a message instead of writing somewhere by mistake.
TEST(GameWindow, AFirstFrameSignalThatNamesNoOpenPipeIsRefused) {
    for (const char* value : {"x", "9x", "2", "987"}) {
        SCOPED_TRACE(value);
        TempFolder dir;
        Environment env = Offscreen();
        env.push_back({"FF_FIRST_FRAME_FD", value});
        const GameRun run = RunGame({"--scene", "Fight", "--mute", "--data-dir", dir / "data"}, env);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("FF_FIRST_FRAME_FD"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace ff
