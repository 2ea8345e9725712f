#pragma once
// A script for a headless run: a JSON list of timed actions (docs/scripts.md).
//   [{"frame": 30, "do": "pointerDown", "x": 270, "y": 240},
//    {"time": 1.5, "do": "pointerUp", "x": 270, "y": 240},
//    {"time": 1.5, "do": "call", "object": "Enemy", "component": "HealthComponent",
//     "operation": "TakeHit", "args": [10]},
//    {"time": 2, "do": "dump", "file": "state.json"},
//    {"time": 2, "do": "end"}]
// "frame": N runs the action once N frames have run (0: before the first);
// "time": t once t seconds of frames have run, that is at frame ceil(t * fps).
// Parsing checks everything that does not depend on the running scene; the
// objects an action names are looked up when it runs.
//
// A script may also be an object that sets up the run before its scene loads
// (a recording turned into a script is one):
//   {"scene": "Fight", "seed": 1, "screen": [540, 960], "store": {"Money": 120},
//    "actions": [...]}

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Json.hpp"
#include "platform/input/Key.hpp"
#include "platform/scene/World.hpp"

namespace ff {

class SceneCatalog;

struct ScriptAction {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Joystick,
        Call,
        LoadScene,
        Dump,
        FrameTime,
        Screen,
        Checkpoint,
        End
    };
    Kind kind = Kind::End;
    int64_t frame = 0;
    std::string path;    // JSON path of the action in its file, for messages ("/3")
    float x = 0, y = 0;  // pointer: screen pixels from the bottom-left
    int pointer = 0;     // 0 is the mouse, fingers count from 1
    Key key = Key::None;
    std::string object;     // joystick and call: an object's name, or its path "Canvas/PunchArea"
    std::string component;  // call: a component type; empty calls the object itself
    std::string operation;  // call
    Json args = Json::array();
    float horizontal = 0, vertical = 0;  // joystick
    std::string scene;                   // loadScene
    std::string file;                    // dump: empty writes to standard output
    float seconds = 0;                   // frameTime: the real seconds of the frames from here on
    ScreenSize screen;                   // screen
    uint64_t hash = 0;                   // checkpoint: the state hash expected now
};

// What a script sets before its scene loads; unset keys leave the command line's choice.
struct ScriptSetup {
    std::optional<std::string> scene;
    std::optional<uint32_t> seed;
    std::optional<ScreenSize> screen;
    std::optional<std::vector<std::pair<std::string, int32_t>>> store;  // the whole store
};

struct GameScript {
    std::string file;
    ScriptSetup setup;
    std::vector<ScriptAction> actions;  // by frame; actions of one frame in file order
};

// The action as a script file writes it (frame included): what recordings
// keep of a script's actions, and what recordings turned into scripts hold.
Json ScriptActionJson(const ScriptAction& action);
// A state hash as scripts write it: 16 hexadecimal digits.
std::string HashText(uint64_t hash);

// `scenes` (optional) lets scene loads be checked up front.
bool ParseGameScript(const Json& document, const std::string& file, double fps, const SceneCatalog* scenes,
                     GameScript& script, std::string& error);
bool LoadGameScript(const std::string& path, double fps, const SceneCatalog* scenes, GameScript& script,
                    std::string& error);

}  // namespace ff
