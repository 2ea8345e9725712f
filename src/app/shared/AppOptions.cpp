#include "app/shared/AppOptions.hpp"

#include <charconv>

namespace ff {

bool ParseInt(std::string_view text, int low, int high, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || ec != std::errc() || ptr != end || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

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
           "  --cheats              turn on the debug keys (F money, G double punch, the special switch)\n"
           "  --data-dir DIR        keep progress and analytics in DIR\n"
           "  --screenshot FILE     with --frames N: render N frames, write FILE (PNG), exit\n"
           "  --frames N\n"
           "  --bench-frames N      run N frames and print their costs as name: value lines\n"
           "  --headless            with --script FILE: run a script without a window\n"
           "  --script FILE         the script's timed actions (see docs/scripts.md)\n"
           "  --fps N               frame rate of fixed-step runs (default 60)\n"
           "  --help                this text\n"
           "In the window: Escape pauses (on the pause screen it quits), F11 toggles fullscreen,\n"
           "F3 the frames per second.\n";
}

namespace {

bool NeedsValue(std::string_view flag) {
    for (std::string_view f : {"--scene", "--window", "--data-dir", "--screenshot", "--frames",
                               "--bench-frames", "--script", "--fps"}) {
        if (flag == f) return true;
    }
    return false;
}

ParseOutcome Fail(std::string& error, std::string message) {
    error = std::move(message);
    return ParseOutcome::Error;
}

ParseOutcome CheckCombination(const AppOptions& o, std::string& error) {
    if (o.headless != !o.script.empty())
        return Fail(error, o.headless ? "--headless needs --script FILE" : "--script needs --headless");
    if (o.screenshot.empty() != (o.frames == 0))
        return Fail(error, o.screenshot.empty() ? "--frames needs --screenshot FILE"
                                                : "--screenshot needs --frames N");
    const int modes = (o.headless ? 1 : 0) + (o.screenshot.empty() ? 0 : 1) + (o.benchFrames > 0 ? 1 : 0);
    if (modes > 1) return Fail(error, "choose one of --headless, --screenshot and --bench-frames");
    if (o.headless && o.fullscreen) return Fail(error, "--fullscreen has no window to fill with --headless");
    if (o.headless && o.showFps) return Fail(error, "--show-fps has no window to show it in with --headless");
    if (o.fpsGiven && !o.FixedStep())
        return Fail(error, "--fps applies to --headless, --screenshot and --bench-frames runs");
    return ParseOutcome::Run;
}

}  // namespace

ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") return ParseOutcome::Help;
        std::string_view value;
        if (NeedsValue(flag)) {
            if (i + 1 >= argc) return Fail(error, std::string(flag) + " needs a value");
            value = argv[++i];
        }
        if (flag == "--scene") {
            if (value.empty()) return Fail(error, "--scene needs a name");
            o.scene = value;
        } else if (flag == "--window") {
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
        } else if (flag == "--cheats") {
            o.cheats = true;
        } else if (flag == "--data-dir") {
            if (value.empty()) return Fail(error, "--data-dir needs a folder");
            o.dataDir = value;
        } else if (flag == "--screenshot") {
            if (value.empty()) return Fail(error, "--screenshot needs a file name");
            o.screenshot = value;
        } else if (flag == "--frames" || flag == "--bench-frames") {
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
            int fps = 0;
            if (!ParseInt(value, 1, 1000, fps))
                return Fail(
                    error, "--fps expects a whole number from 1 to 1000, got \"" + std::string(value) + "\"");
            o.fps = fps;
            o.fpsGiven = true;
        } else {
            return Fail(error, "unknown option \"" + std::string(flag) + "\" (see --help)");
        }
    }
    if (CheckCombination(o, error) == ParseOutcome::Error) return ParseOutcome::Error;
    options = std::move(o);
    return ParseOutcome::Run;
}

}  // namespace ff
