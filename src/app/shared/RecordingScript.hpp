#pragma once
// A recording turned into a script for --headless --script, so that a
// replayed bug becomes a test: the script sets up the run as the recording
// began (scene, seed, screen, store), gives every frame its recorded seconds
// (frameTime actions where they change), its input (pointer and key events,
// one frame before the frame that takes them, as scripts queue input) and
// the recorded script actions, and checks the state hash wherever the
// recording has one (checkpoint actions: the script fails where the game
// has come to play differently).

#include <string>

#include "platform/data/Json.hpp"

namespace ff {

class RecordingReader;

// False (with the reason) for a recording that cannot be turned into a script.
bool RecordingToScript(const RecordingReader& reader, Json& script, std::string& error);

}  // namespace ff
