/*
 * Walks a recording frame by frame and writes what each frame took as script actions in JSON. The
 * header becomes the script's setup, and the frames, then the recording's end if it has one,
 * become its action list. The actions are appended in the order they must run, so the list is
 * already sorted by frame number and needs no sorting afterwards.
 */
#include "app/shared/RecordingScript.hpp"

#include "app/shared/GameScript.hpp"
#include "platform/data/AssetDatabase.hpp"
#include "platform/replay/RecordingReader.hpp"

namespace ff {

namespace {

using Kind = ScriptAction::Kind;

ScriptAction Action(int64_t frame, Kind kind) {
    ScriptAction a;
    a.frame = frame;
    a.kind = kind;
    return a;
}

// Appends the events as actions of the given frame, in their recorded order. False when the text
// of a recorded action is not valid JSON; `file` is the name handed to the JSON parser with that
// text.
bool AddEvents(const std::vector<RecordedEvent>& events, int64_t frame, const std::string& file,
               Json& actions, std::string& error) {
    for (const RecordedEvent& e : events) {
        ScriptAction a;
        a.frame = frame;
        switch (e.kind) {
            case RecordedEvent::Kind::Key:
                a.kind = e.key.down ? Kind::KeyDown : Kind::KeyUp;
                a.key = e.key.key;
                break;
            case RecordedEvent::Kind::Pointer:
                a.kind = e.pointer.kind == PointerEvent::Kind::Down   ? Kind::PointerDown
                         : e.pointer.kind == PointerEvent::Kind::Move ? Kind::PointerMove
                                                                      : Kind::PointerUp;
                a.pointer = e.pointer.pointerId;
                a.x = e.pointer.x;
                a.y = e.pointer.y;
                break;
            case RecordedEvent::Kind::Focus:
                continue;  // the window's business: the game saw no frame while unfocused
            case RecordedEvent::Kind::Action: {
                Json action;
                if (!ParseJsonText(e.action, file, action, error)) return false;
                // Set last, so that it replaces a frame number the recorded text may already hold.
                action["frame"] = frame;
                actions.push_back(std::move(action));
                continue;
            }
        }
        actions.push_back(ScriptActionJson(a));
    }
    return true;
}

}  // namespace

bool RecordingToScript(const RecordingReader& reader, Json& script, std::string& error) {
    const RecordingHeader& header = reader.Header();
    // A script can set only the seed, not how many numbers have been drawn from it, so a later
    // starting point could not be reached.
    if (header.randomDraws != 0) {
        error = "the recording began after random numbers were drawn; a script cannot start there";
        return false;
    }
    script = Json::object();
    script["scene"] = header.scene;
    script["seed"] = header.seed;
    script["screen"] = Json::array({header.screen.width, header.screen.height});
    Json store = Json::object();
    for (const auto& [key, value] : header.store)
        store[key] = value;
    script["store"] = std::move(store);
    Json actions = Json::array();
    RecordedFrame frame;
    bool haveSeconds = false;
    float seconds = 0.0f;
    for (int64_t n = 1; n <= reader.FrameCount(); ++n) {
        reader.ReadFrame(n, frame);
        // What frame n takes is queued once n - 1 frames have run.
        const int64_t before = n - 1;
        // The flag makes the first frame write its time whatever it is. Frames of 0.02, 0.02 and
        // 0.03 s give two actions, at frames 0 and 2.
        if (!haveSeconds || frame.seconds != seconds) {
            ScriptAction a = Action(before, Kind::FrameTime);
            a.seconds = frame.seconds;
            actions.push_back(ScriptActionJson(a));
            seconds = frame.seconds;
            haveSeconds = true;
        }
        if (frame.screenChanged) {
            ScriptAction a = Action(before, Kind::Screen);
            a.screen = frame.screen;
            actions.push_back(ScriptActionJson(a));
        }
        if (!AddEvents(frame.events, before, reader.Header().scene, actions, error)) return false;
        if (frame.hasCheckpoint) {
            // The hash belongs to the state after frame n, hence n and not n - 1. It lands ahead
            // of the input for frame n + 1, which has the same frame number but is appended in the
            // next round.
            ScriptAction a = Action(n, Kind::Checkpoint);
            a.hash = frame.checkpoint;
            actions.push_back(ScriptActionJson(a));
        }
    }
    const int64_t last = reader.FrameCount();
    if (reader.End()) {
        if (!AddEvents(reader.End()->events, last, reader.Header().scene, actions, error)) return false;
        ScriptAction a = Action(last, Kind::Checkpoint);
        a.hash = reader.End()->hash;
        actions.push_back(ScriptActionJson(a));
    }
    // The end comes after the last checkpoint, since a script run stops at this action and would
    // skip what follows it.
    actions.push_back(ScriptActionJson(Action(last, Kind::End)));
    script["actions"] = std::move(actions);
    return true;
}

}  // namespace ff
