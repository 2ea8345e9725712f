#pragma once
// On a fatal signal (segfault, abort, bus error, arithmetic fault) the program
// writes which signal it was and a backtrace to stderr before it dies, so a
// crash on a machine we cannot log into still says where it happened. The
// handler runs on a stack of its own, so a stack overflow reports too (on the
// thread that installed it: the game's main thread). When the session is
// being recorded the report names the recording, which replays the frames up
// to the one that crashed.

#include <string>

namespace ff {

void InstallCrashReport(const char* program);
// The recording of the running session (empty: none). Kept in a fixed
// buffer, so the signal handler can print it.
void SetCrashRecording(const std::string& path);

}  // namespace ff
