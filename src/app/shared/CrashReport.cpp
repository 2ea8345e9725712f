#include "app/shared/CrashReport.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace ff {

namespace {

const char* programName = "fistfight";
// Written outside the handler only; a path too long to keep is left out.
char recordingPath[4096] = {0};

void Write(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Only async-signal-safe calls here: write, backtrace_symbols_fd, signal, raise.
void OnFatalSignal(int signal) {
    Write(programName);
    Write(": crashed with signal ");
    char digits[4] = {static_cast<char>('0' + signal / 10 % 10), static_cast<char>('0' + signal % 10), '\n',
                      0};
    Write(signal >= 10 ? digits : digits + 1);
    if (recordingPath[0] != 0) {
        Write(programName);
        Write(": the session up to the crash is recorded in ");
        Write(recordingPath);
        Write(" (replay it: ");
        Write(programName);
        Write(" --replay ");
        Write(recordingPath);
        Write(")\n");
    }
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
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
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, OnFatalSignal);
}

}  // namespace ff
