/*
 * Reads a scripted list of input steps from JSON and replays it frame by frame. Load turns the
 * file into a checked list of steps, keeping their order. For each frame PushEvents first gives
 * due timed steps their frame number, then puts the frame's mouse and key steps into SDL's queue.
 * ScreenshotsAfter and QuitsAfter compare the same frame numbers, so for timed steps they depend
 * on PushEvents having run for that frame.
 */
#include "platform/window/sdl/SdlTestInput.hpp"

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/Json.hpp"

namespace ff {

namespace {

// Expects a default-constructed step, whose frame of 0 and time of -1 mark the two as unset. On
// failure the step may be half filled, so the caller has to discard it.
bool ReadStep(const Json& j, SdlTestInput::Step& step, std::string& why) {
    using Kind = SdlTestInput::Step::Kind;
    auto fail = [&why](std::string message) {
        why = std::move(message);
        return false;
    };
    const bool byFrame = j.is_object() && j.contains("frame");
    const bool byTime = j.is_object() && j.contains("time");
    // Equal flags mean both were given or neither; a value that is not an object has both false
    // and ends here too.
    if (byFrame == byTime) return fail("expected {\"frame\": N (from 1), ...} or {\"time\": seconds, ...}");
    if (byFrame) {
        // Frame 0 is refused because PushEvents takes 0 to mean a timed step still waiting.
        if (!j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 1)
            return fail("\"frame\" is a frame number from 1");
        step.frame = j["frame"].get<int64_t>();
    } else {
        // The negated comparison turns away NaN as well as negative numbers.
        if (!j["time"].is_number() || !(j["time"].get<double>() >= 0.0))
            return fail("\"time\" is seconds from 0");
        step.time = j["time"].get<double>();
    }
    // The first name found in this chain decides the kind, so a step with both "mouse" and "key"
    // is a mouse step.
    if (j.contains("mouse")) {
        const std::string what = j["mouse"].is_string() ? j["mouse"].get<std::string>() : "";
        if (what == "down")
            step.kind = Kind::MouseDown;
        else if (what == "move")
            step.kind = Kind::MouseMove;
        else if (what == "up")
            step.kind = Kind::MouseUp;
        else
            return fail("\"mouse\" is \"down\", \"move\" or \"up\"");
        if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
            return fail("a mouse step needs \"x\" and \"y\"");
        // Fractions are cut off toward zero: 270.9 becomes 270.
        step.x = static_cast<int>(j["x"].get<double>());
        step.y = static_cast<int>(j["y"].get<double>());
    } else if (j.contains("key")) {
        const std::string what = j["key"].is_string() ? j["key"].get<std::string>() : "";
        if (what != "down" && what != "up") return fail("\"key\" is \"down\" or \"up\"");
        step.kind = what == "down" ? Kind::KeyDown : Kind::KeyUp;
        const std::string name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        // SDL gives letters their lower-case keycode, so "E" yields SDLK_e, which KeyFromSdl in
        // SdlWindow.cpp recognises. A missing name ends in the same error as an unknown one.
        step.keycode = SDL_GetKeyFromName(name.c_str());
        if (step.keycode == SDLK_UNKNOWN) return fail("unknown key name \"" + name + "\"");
    } else if (j.contains("screenshot")) {
        if (!j["screenshot"].is_string() || j["screenshot"].get<std::string>().empty())
            return fail("\"screenshot\" names a PNG file");
        step.kind = Kind::Screenshot;
        step.file = j["screenshot"].get<std::string>();
    } else if (j.contains("quit")) {
        step.kind = Kind::Quit;
    } else {
        return fail("expected one of \"mouse\", \"key\", \"screenshot\" and \"quit\"");
    }
    return true;
}

void PushMouse(const SdlTestInput::Step& step) {
    SDL_Event e;
    // Zeroing also leaves the mouse id at 0, which differs from SDL_TOUCH_MOUSEID, so
    // SdlWindow::TranslateMouse does not drop the event as made from touch.
    SDL_zero(e);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const Uint32 windowId = window ? SDL_GetWindowID(window) : 0;
    if (step.kind == SdlTestInput::Step::Kind::MouseMove) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.state = SDL_BUTTON_LMASK;
        // Positions stay in window units here; TranslateMouse scales them to drawable pixels and
        // flips y.
        e.motion.x = step.x;
        e.motion.y = step.y;
    } else {
        const bool down = step.kind == SdlTestInput::Step::Kind::MouseDown;
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = step.x;
        e.button.y = step.y;
    }
    // SDL copies the event into its queue, so a local variable will do.
    SDL_PushEvent(&e);
}

void PushKey(const SdlTestInput::Step& step) {
    SDL_Event e;
    // The repeat count stays 0, so SdlWindow::Translate does not discard the key as an
    // auto-repeat.
    SDL_zero(e);
    const bool down = step.kind == SdlTestInput::Step::Kind::KeyDown;
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = step.keycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(step.keycode);
    SDL_PushEvent(&e);
}

}  // namespace

// All or nothing: one bad step rejects the whole list.
std::unique_ptr<SdlTestInput> SdlTestInput::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the test input";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Json document;  // parsed as the loader parses, with its nesting bound
    if (!ParseJsonText(text.str(), path, document, error)) return nullptr;
    if (!document.is_array()) {
        error = path + ": expected a JSON list of steps";
        return nullptr;
    }
    auto input = std::make_unique<SdlTestInput>();
    for (size_t i = 0; i < document.size(); ++i) {
        Step step;
        std::string why;
        if (!ReadStep(document[i], step, why)) {
            // The index counts from 0, so "/3" points at the fourth step.
            error = path + ": /" + std::to_string(i) + ": " + why;
            return nullptr;
        }
        input->steps_.push_back(std::move(step));
    }
    return input;
}

void SdlTestInput::PushEvents(int64_t frame, double secondsRun) {
    // Timed steps get their frame before anything is pushed, so one that falls due now still goes
    // out in this frame, in list order with the others. With "time": 1.5, a call with frame 89 and
    // 1.48 s leaves it waiting, and one with frame 90 and 1.5 s sets its frame to 90.
    for (Step& step : steps_) {
        // Steps given by frame hold at least 1 and fail the first test, so their time of -1 is not
        // compared.
        if (step.frame == 0 && secondsRun >= step.time) step.frame = frame;
    }
    for (const Step& step : steps_) {
        // The match is exact: a frame number that is skipped loses its steps, and one passed twice
        // pushes them twice.
        if (step.frame != frame) continue;
        switch (step.kind) {
            case Step::Kind::MouseDown:
            case Step::Kind::MouseMove:
            case Step::Kind::MouseUp:
                PushMouse(step);
                break;
            case Step::Kind::KeyDown:
            case Step::Kind::KeyUp:
                PushKey(step);
                break;
            // Screenshots and quits are no SDL events; the two queries below report them.
            default:
                break;
        }
    }
}

// Files come back in list order, and several steps may share a frame.
std::vector<std::string> SdlTestInput::ScreenshotsAfter(int64_t frame) const {
    std::vector<std::string> files;
    for (const Step& step : steps_) {
        if (step.frame == frame && step.kind == Step::Kind::Screenshot) files.push_back(step.file);
    }
    return files;
}

bool SdlTestInput::QuitsAfter(int64_t frame) const {
    for (const Step& step : steps_) {
        if (step.frame == frame && step.kind == Step::Kind::Quit) return true;
    }
    return false;
}

}  // namespace ff
