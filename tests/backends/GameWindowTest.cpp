// The real game in an offscreen window: input pushed through SDL's event
// queue, screenshots written by the game itself, sound on SDL's disk driver.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.hpp"

namespace ff {
namespace {

using test::Environment;
using test::GameRun;
using test::RunGame;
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

TEST(GameWindow, APressHeldThroughSdlShowsOnScreenAndItsReleaseClicks) {
    TempFolder dir;
    // Window units from the top-left: (270, 700) lies on the punch area, the lower half.
    dir.Write("input.json", R"([
        {"frame": 20, "screenshot": ")" +
                                dir / "before.png" + R"("},
        {"frame": 21, "mouse": "down", "x": 270, "y": 700},
        {"frame": 30, "mouse": "move", "x": 320, "y": 690},
        {"frame": 45, "screenshot": ")" +
                                dir / "held.png" + R"("},
        {"frame": 50, "mouse": "up", "x": 320, "y": 690},
        {"frame": 160, "quit": true}
    ])");
    Environment env = {{"SDL_VIDEODRIVER", "offscreen"},
                       {"SDL_AUDIODRIVER", "disk"},
                       {"SDL_DISKAUDIOFILE", dir / "sound.raw"},
                       {"FF_TEST_INPUT", dir / "input.json"},
                       kNoDriverLeakReport};
    const GameRun run = RunGame({"--scene", "Arena", "--data-dir", dir / "data"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const Png before(dir / "before.png");
    const Png held(dir / "held.png");
    ASSERT_EQ(before.Width(), 540);
    ASSERT_EQ(before.Height(), 960);
    ASSERT_EQ(held.Width(), 540);
    EXPECT_GT(before.DistinctColours(), 200u) << "a blank or flat frame";
    // The joystick appeared where the finger went down, its knob where it was dragged.
    EXPECT_GT(held.DifferentPixels(before, 170, 600, 200, 200), 5000);
    EXPECT_GT(held.Brightness(320, 690), before.Brightness(320, 690) + 60);
    // The HUD at the top stayed as it was.
    EXPECT_EQ(held.DifferentPixels(before, 0, 0, 540, 120), 0);

    // The release clicked: the disk driver's float samples are not all silence.
    const std::string sound = dir.Read("sound.raw");
    ASSERT_GE(sound.size(), sizeof(float) * 1024);
    std::vector<float> samples(sound.size() / sizeof(float));
    std::memcpy(samples.data(), sound.data(), samples.size() * sizeof(float));
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.01f);
    EXPECT_TRUE(std::filesystem::exists(dir / "data/progress.db"));
}

TEST(GameWindow, ScreenshotModeRendersTheGivenWindowSize) {
    TempFolder dir;
    const GameRun run = RunGame({"--screenshot", dir / "shot.png", "--frames", "3", "--window", "360x640",
                                 "--mute", "--data-dir", dir / "data"},
                                Offscreen());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Png shot(dir / "shot.png");
    EXPECT_EQ(shot.Width(), 360);
    EXPECT_EQ(shot.Height(), 640);
    EXPECT_GT(shot.DistinctColours(), 200u);
}

TEST(GameWindow, BenchModePrintsTheFrameCostsAsNameValueLines) {
    TempFolder dir;
    const GameRun run = RunGame({"--bench-frames", "20", "--mute", "--data-dir", dir / "data"}, Offscreen());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, std::string> values;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) values[line.substr(0, colon)] = line.substr(colon + 2);
    }
    EXPECT_EQ(values["frames"], "20");
    for (const char* name : {"frame_cpu_ms", "logic_ms", "physics_ms", "render_submit_ms",
                             "draw_calls_per_frame", "heap_allocations_per_frame"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(values.count(name)) << run.out;
        EXPECT_GE(std::stod(values[name]), 0.0);
    }
    EXPECT_GT(std::stod(values["render_submit_ms"]), 0.0);
    EXPECT_GE(std::stod(values["draw_calls_per_frame"]), 2.0);
}

}  // namespace
}  // namespace ff
