#pragma once
// Plays a GameScript on a session's world at a fixed frame time (1/fps, or
// what the script's frameTime actions set), as fast as the machine goes:
// before each frame it applies the actions that are due, then ticks. Ends at
// an "end" action or after the last action, or fails at a checkpoint whose
// hash is not the world's.

#include <cstdio>
#include <string>

#include "app/shared/GameScript.hpp"

namespace ff {

class GameSession;
class RecordingLog;
class RecordingAnalytics;
class MixerAudio;
class FrameRecorder;

struct ScriptRunSetup {
    double fps = 60.0;
    const RecordingLog* log = nullptr;              // for dumps
    const RecordingAnalytics* analytics = nullptr;  // for dumps
    MixerAudio* audio = nullptr;                    // moved on with the frames, when there is one
    std::FILE* output = stdout;                     // dumps without a file, one JSON line each
    FrameRecorder* recording = nullptr;             // told the actions the frame loop does not see
};

enum class ScriptOutcome {
    Finished,
    BadScript,  // an action that cannot run here (no such object, arguments that do not fit)
    Failed,     // the run itself failed (a scene that did not load, a dump that could not be written)
};

ScriptOutcome RunGameScript(GameSession& session, const GameScript& script, const ScriptRunSetup& setup,
                            std::string& error);

// One action, now: what a replay does with a recorded script's actions.
ScriptOutcome RunScriptAction(GameSession& session, const GameScript& script, const ScriptAction& action,
                              const ScriptRunSetup& setup, std::string& error);

// True for the actions a recording must keep itself (calls, joystick axes,
// scene loads): input and screen sizes it sees in the frame loop.
bool RecordedAsAction(const ScriptAction& action);

}  // namespace ff
