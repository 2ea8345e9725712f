#pragma once
// On a fatal signal (segfault, abort, bus error, arithmetic fault) the program
// writes which signal it was and a backtrace to stderr before it dies, so a
// crash on a machine we cannot log into still says where it happened.

namespace ff {

void InstallCrashReport(const char* program);

}  // namespace ff
