#pragma once
// The game's command line. Parsing never exits: it says whether to run, to
// print the help, or to stop with a message (exit code 2).

#include <cstdint>
#include <string>
#include <string_view>

namespace ff {

// The scene the game opens when none is named: the loader, which picks the
// tutorial on a first run and the next level after it.
inline constexpr std::string_view kDefaultScene = "SceneManager";

struct AppOptions {
    std::string scene{kDefaultScene};
    bool sceneGiven = false;
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;
    bool fullscreen = false;
    bool showFps = false;  // the frames-per-second label (F3 toggles it)
    bool mute = false;
    bool resetProgress = false;
    std::string dataDir;     // empty: the per-user folder
    std::string screenshot;  // with `frames`: render, write this PNG, exit
    int frames = 0;
    int benchFrames = 0;    // > 0: run that many frames and print the costs
    bool headless = false;  // with `script`
    std::string script;
    double fps = 60.0;  // frame rate of fixed-step runs
    bool fpsGiven = false;
    std::string record;  // record the session into this file
    // Replays: the recording, how fast in the window, where to stop, what to write.
    std::string replay;
    double speed = 1.0;
    bool speedGiven = false;
    int64_t untilFrame = 0;  // 0: to the end
    std::string dump;
    std::string toScript;  // turn the recording into a script instead of playing it
    // The 3D world's resolution as a share of the window's; 0 is automatic
    // (lowered on a software renderer while frames run slow; 1 in fixed-step runs).
    float renderScale = 0.0f;

    // Fixed-step runs (screenshots, benchmarks, scripts) do not follow real time.
    bool FixedStep() const { return (headless && replay.empty()) || !screenshot.empty() || benchFrames > 0; }
};

enum class ParseOutcome { Run, Help, Error };

ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error);
std::string AppUsage(std::string_view program);

// "540x960" -> 540, 960; false for anything else or sizes outside 16..16384.
bool ParseWindowSize(std::string_view text, int& width, int& height);
// A whole number in [low, high].
bool ParseInt(std::string_view text, int low, int high, int& value);
// A decimal number in [low, high] ("0.5", "2").
bool ParseDecimal(std::string_view text, double low, double high, double& value);
// A replay speed: a decimal number from 0.25 to 8.
bool ParseSpeed(std::string_view text, double& speed);
// "auto" -> 0, else a number in [low, 1].
bool ParseRenderScale(std::string_view text, float low, float& scale);

}  // namespace ff
