#include "app/shared/CrashReport.hpp"

// A browser has no fatal signals to catch (nor backtrace() nor a signal
// stack): there a crash is an abort, whose stack the console shows.
#if !__has_include(<execinfo.h>)

namespace ff {
void InstallCrashReport(const char*) {}
}  // namespace ff

#else

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

#include "app/shared/SignalSafeWriter.hpp"

namespace ff {

namespace {

const char* programName = "fistfight";
// Written outside the handler only; a path too long to keep is left out.
char recordingPath[4096] = {0};

// The handler's own stack: a stack overflow leaves none to run on. Large
// enough for the unwinder that backtrace() runs.
alignas(16) char handlerStack[64 * 1024];

// Only async-signal-safe calls here: write, backtrace, backtrace_symbols_fd,
// sigaction, raise.
void OnFatalSignal(int signal) {
    SignalSafeWriter out(STDERR_FILENO);
    out.Text(programName).Text(": crashed with signal ").Number(signal).Text("\n");
    if (recordingPath[0] != 0) {
        out.Text(programName).Text(": the session up to the crash is recorded in ").Text(recordingPath);
        out.Text(" (replay it: ").Text(programName).Text(" --replay ").Text(recordingPath).Text(")\n");
    }
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, out.Fd());
    // Die of the same signal, so the parent sees how it ended.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

}  // namespace

void SetCrashRecording(const std::string& path) {
    recordingPath[0] = 0;
    if (path.size() >= sizeof recordingPath) return;
    std::memcpy(recordingPath, path.c_str(), path.size() + 1);
}

void InstallCrashReport(const char* program) {
#if defined(__SANITIZE_ADDRESS__)
    (void)program;
    return;  // the sanitizer's own report says more
#endif
    programName = program;
    // backtrace() loads libgcc on first use, which is not safe inside a handler.
    void* warm[1];
    ::backtrace(warm, 1);
    stack_t stack = {};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace ff

#endif
