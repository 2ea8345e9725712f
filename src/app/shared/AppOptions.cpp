/*
 * Turns the command line into a checked set of options. A walk over the arguments fills a local
 * copy, with small parsers that convert and range-check the values and leave their output
 * untouched on failure. A second pass then rejects options that do not go together, with rules of
 * its own for replays. The caller's options are written only when both passes succeed, so after a
 * help or error outcome they still hold what they held before.
 */
#include "app/shared/AppOptions.hpp"

#include <charconv>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/render/RenderScaleGovernor.hpp"

namespace ff {

// Reads the whole text or nothing: from_chars stops at the first character it cannot use, so "12x"
// leaves ptr short of end and fails. It takes a minus sign but no leading space or plus sign. A
// number too large for int comes back as an error in ec, not as a wrapped value.
bool ParseInt(std::string_view text, int low, int high, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || ec != std::errc() || ptr != end || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool ParseDecimal(std::string_view text, double low, double high, double& value) {
    // strtod, not from_chars: the browser build's C++ library reads no floating point with it.
    const std::string copy(text);
    // The copy is there because strtod needs a terminated string, which a string_view does not
    // promise. end must reach the copy's last character, so "0.5x" is refused.
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    // The range test is written as a negated "inside" test because strtod also reads "nan": each
    // comparison with NaN is false, so the negation refuses it, where "parsed < low || parsed >
    // high" would let it through.
    if (copy.empty() || end != copy.c_str() + copy.size() || !(parsed >= low && parsed <= high)) return false;
    value = parsed;
    return true;
}

// The 0 stored for "auto" is a marker, not a scale. It stays distinct from a given number only
// while low is above 0.
bool ParseRenderScale(std::string_view text, float low, float& scale) {
    if (text == "auto") {
        scale = 0.0f;
        return true;
    }
    double parsed = 0.0;
    if (!ParseDecimal(text, low, 1.0, parsed)) return false;
    scale = static_cast<float>(parsed);
    return true;
}

bool ParseSpeed(std::string_view text, double& speed) {
    return ParseDecimal(text, 0.25, 8.0, speed);
}

// Splits at the first x, so "540x960x2" hands "960x2" to ParseInt, which fails on the second x. An
// empty side, as in "x960", fails there too. Both numbers go through locals, so a good width with
// a bad height changes neither output.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), 16, 16384, w) || !ParseInt(text.substr(x + 1), 16, 16384, h))
        return false;
    width = w;
    height = h;
    return true;
}

// Apart from the default scene's name, the defaults and ranges in this text are typed by hand. A
// change to a limit in the parsers or to a default in AppOptions has to be repeated here.
std::string AppUsage(std::string_view program) {
    std::string p(program);
    return "Usage: " + p +
           " [options]\n"
           "  --scene NAME          open this scene (default " +
           std::string(kDefaultScene) +
           ")\n"
           "  --window WxH          window size (default 540x960; the screen of headless runs)\n"
           "  --fullscreen          start in fullscreen (F11 toggles it)\n"
           "  --show-fps            show the frames per second (F3 toggles it)\n"
           "  --mute                no sound\n"
           "  --reset-progress      forget the saved progress first\n"
           "  --data-dir DIR        keep progress and analytics in DIR\n"
           "  --screenshot FILE     with --frames N: render N frames, write FILE (PNG), exit\n"
           "  --frames N\n"
           "  --bench-frames N      run N frames and print their costs as name: value lines\n"
           "  --headless            with --script FILE or --replay FILE: run without a window\n"
           "  --script FILE         the script's timed actions (see docs/scripts.md)\n"
           "  --fps N               frame rate of fixed-step runs (default 60)\n"
           "  --record FILE         record the session into FILE (any mode; see docs/recordings.md)\n"
           "  --replay FILE         play a recording back in the window, or with --headless as fast\n"
           "                        as it goes; the last line says whether every checkpoint matched\n"
           "  --speed X             replay speed in the window, 0.25 to 8 (default 1)\n"
           "  --until-frame N       replay up to frame N (the window pauses there)\n"
           "  --dump FILE           write the replayed state as JSON where the replay stops\n"
           "  --to-script FILE      turn the recording into a script for --headless --script\n"
           "  --render-scale S      the 3D world's resolution as a share of the window's, 0.25 to 1,\n"
           "                        or auto (default: lowered on a software renderer while frames\n"
           "                        run slow, 1 in --screenshot and --bench-frames runs)\n"
           "  --help                this text\n"
           "In the window: Escape quits, F11 toggles fullscreen, F3 the frames per second.\n"
           "Replaying in the window: Space pauses, Right steps a paused replay one frame,\n"
           "Up and Down change the speed, H hides the caption, Escape quits.\n";
}

namespace {

// Keep this list in step with the branches of ParseAppOptions: a flag that takes a value but is
// missing here would reach its branch with an empty value, and its argument would then be read as
// the next flag.
bool NeedsValue(std::string_view flag) {
    for (std::string_view f : {"--scene", "--window", "--data-dir", "--screenshot", "--frames",
                               "--bench-frames", "--script", "--fps", "--render-scale", "--record",
                               "--replay", "--speed", "--until-frame", "--dump", "--to-script"}) {
        if (flag == f) return true;
    }
    return false;
}

// Stores the message and hands back the Error outcome, so a check can report and leave in one
// return statement.
ParseOutcome Fail(std::string& error, std::string message) {
    error = std::move(message);
    return ParseOutcome::Error;
}

// A replay takes its scene, screen, seed and store from the recording.
ParseOutcome CheckReplay(const AppOptions& o, std::string& error) {
    // Without a recording the options that only steer a replay are errors. The test for --speed
    // uses speedGiven and not the number, so "--speed 1" is refused here although 1 is the
    // default.
    if (o.replay.empty()) {
        for (const auto& [given, flag] : {std::pair{o.speedGiven, "--speed"},
                                          {o.untilFrame > 0, "--until-frame"},
                                          {!o.dump.empty(), "--dump"},
                                          {!o.toScript.empty(), "--to-script"}}) {
            if (given) return Fail(error, std::string(flag) + " needs --replay FILE");
        }
        return ParseOutcome::Run;
    }
    // Each entry pairs "was it given" with the flag to name in the message. The first match in
    // this order is the one reported, so a command line with several clashes shows them one at a
    // time.
    const std::pair<bool, const char*> clashes[] = {
        {o.sceneGiven, "--scene"},
        {o.windowGiven, "--window"},
        {o.fullscreen, "--fullscreen"},
        {!o.dataDir.empty(), "--data-dir"},
        {o.resetProgress, "--reset-progress"},
        {!o.script.empty(), "--script"},
        {!o.screenshot.empty(), "--screenshot"},
        {o.frames > 0, "--frames"},
        {o.benchFrames > 0, "--bench-frames"},
        {o.fpsGiven, "--fps"},
        {!o.record.empty(), "--record"},
        {o.showFps, "--show-fps"},
    };
    for (const auto& [given, flag] : clashes) {
        if (given)
            return Fail(error, std::string(flag) +
                                   " does not go with --replay (the recording says how the session ran)");
    }
    // A conversion plays nothing, so options that say how to play, where to stop or what to dump
    // have no meaning beside it.
    if (!o.toScript.empty() && (o.headless || o.speedGiven || o.untilFrame > 0 || !o.dump.empty()))
        return Fail(error, "--to-script only converts the recording; it goes with nothing but --replay");
    // --until-frame and --dump are still allowed with --headless; only the speed is tied to the
    // window.
    if (o.headless && o.speedGiven)
        return Fail(error, "--speed is for the window; --headless replays at full speed");
    return ParseOutcome::Run;
}

// A single replay option sends the whole check to CheckReplay, so the rules below can count on
// there being no recording. That matters for --headless, which needs a script here but goes
// without one in a replay.
ParseOutcome CheckCombination(const AppOptions& o, std::string& error) {
    if (!o.replay.empty() || o.speedGiven || o.untilFrame > 0 || !o.dump.empty() || !o.toScript.empty())
        return CheckReplay(o, error);
    // True when exactly one of the two is given, since each needs the other. The value of headless
    // then tells which one is missing and picks the message.
    if (o.headless != !o.script.empty())
        return Fail(error, o.headless ? "--headless needs --script FILE (or --replay FILE)"
                                      : "--script needs --headless");
    // The same pairing for --screenshot and --frames: the sides differ when just one was given.
    // frames == 0 can stand for "not given" because the parser accepts no count below 1.
    if (o.screenshot.empty() != (o.frames == 0))
        return Fail(error, o.screenshot.empty() ? "--frames needs --screenshot FILE"
                                                : "--screenshot needs --frames N");
    // The pairs are already known to be complete here, so one member of each is enough to count
    // its mode. None at all is fine: that is the ordinary game in a window.
    const int modes = (o.headless ? 1 : 0) + (o.screenshot.empty() ? 0 : 1) + (o.benchFrames > 0 ? 1 : 0);
    if (modes > 1) return Fail(error, "choose one of --headless, --screenshot and --bench-frames");
    if (o.headless && o.fullscreen) return Fail(error, "--fullscreen has no window to fill with --headless");
    if (o.headless && o.showFps) return Fail(error, "--show-fps has no window to show it in with --headless");
    // Only a number counts as given here: "auto" leaves renderScale at 0, the same as leaving the
    // option out.
    if (o.headless && o.renderScale > 0.0f)
        return Fail(error, "--render-scale has nothing to draw with --headless");
    // A run that follows real time has no fixed frame rate to set. With no replay in play,
    // FixedStep is true for exactly the three modes the message names.
    if (o.fpsGiven && !o.FixedStep())
        return Fail(error, "--fps applies to --headless, --screenshot and --bench-frames runs");
    return ParseOutcome::Run;
}

}  // namespace

// Arguments are handled from left to right and the first problem ends the walk. Help therefore
// wins over errors that come after it, but not over one that comes before it. When an option is
// repeated, the last value stays. error is written only for the Error outcome.
ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") return ParseOutcome::Help;
        std::string_view value;
        // The value is taken whatever it looks like: in "--scene --mute" the scene is named
        // "--mute" and the sound stays on. The extra step of i keeps the value from being read as
        // a flag in the next round.
        if (NeedsValue(flag)) {
            if (i + 1 >= argc) return Fail(error, std::string(flag) + " needs a value");
            value = argv[++i];
        }
        if (flag == "--scene") {
            if (value.empty()) return Fail(error, "--scene needs a name");
            o.scene = value;
            o.sceneGiven = true;
        } else if (flag == "--window") {
            o.windowGiven = true;
            if (!ParseWindowSize(value, o.windowWidth, o.windowHeight))
                return Fail(error, "--window expects WIDTHxHEIGHT such as 540x960, got \"" +
                                       std::string(value) + "\"");
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--show-fps") {
            o.showFps = true;
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--reset-progress") {
            o.resetProgress = true;
        } else if (flag == "--data-dir") {
            if (value.empty()) return Fail(error, "--data-dir needs a folder");
            o.dataDir = value;
        } else if (flag == "--screenshot") {
            if (value.empty()) return Fail(error, "--screenshot needs a file name");
            o.screenshot = value;
        } else if (flag == "--frames" || flag == "--bench-frames") {
            // Both flags share one range and one message, so a reference picks the field to fill.
            // The lower limit of 1 keeps 0 free to mean that the option was not given.
            int& target = flag == "--frames" ? o.frames : o.benchFrames;
            if (!ParseInt(value, 1, 10000000, target))
                return Fail(error, std::string(flag) + " expects a whole number of frames from 1, got \"" +
                                       std::string(value) + "\"");
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--script") {
            if (value.empty()) return Fail(error, "--script needs a file name");
            o.script = value;
        } else if (flag == "--fps") {
            // Parsed as a whole number and then widened, since the option is a double but only
            // whole rates are accepted.
            int fps = 0;
            if (!ParseInt(value, 1, 1000, fps))
                return Fail(
                    error, "--fps expects a whole number from 1 to 1000, got \"" + std::string(value) + "\"");
            o.fps = fps;
            o.fpsGiven = true;
        } else if (flag == "--record" || flag == "--replay" || flag == "--dump" || flag == "--to-script") {
            if (value.empty()) return Fail(error, std::string(flag) + " needs a file name");
            // The field must be chosen with the same four names as the condition above: the last
            // case has no test of its own, so another flag added there would land in toScript.
            std::string& target = flag == "--record"   ? o.record
                                  : flag == "--replay" ? o.replay
                                  : flag == "--dump"   ? o.dump
                                                       : o.toScript;
            target = value;
        } else if (flag == "--speed") {
            if (!ParseSpeed(value, o.speed))
                return Fail(error,
                            "--speed expects a number from 0.25 to 8, got \"" + std::string(value) + "\"");
            o.speedGiven = true;
        } else if (flag == "--until-frame") {
            // untilFrame is 64 bits wide but ParseInt fills an int, hence the local and an upper
            // limit that still fits in 32 bits. A frame of 0 is refused because 0 stands for "to
            // the end".
            int frame = 0;
            if (!ParseInt(value, 1, 2000000000, frame))
                return Fail(
                    error, "--until-frame expects a frame number from 1, got \"" + std::string(value) + "\"");
            o.untilFrame = frame;
        } else if (flag == "--render-scale") {
            if (!ParseRenderScale(value, kMinRenderScale, o.renderScale))
                return Fail(error, "--render-scale expects auto or a number from 0.25 to 1, got \"" +
                                       std::string(value) + "\"");
        } else {
            return Fail(error, "unknown option \"" + std::string(flag) + "\" (see --help)");
        }
    }
    // Runs after the whole line is read, so the order in which options were given does not matter
    // to the combination rules.
    if (CheckCombination(o, error) == ParseOutcome::Error) return ParseOutcome::Error;
    options = std::move(o);
    return ParseOutcome::Run;
}

}  // namespace ff
