#include "app/shared/CrashReport.hpp"

#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define FF_HAS_BACKTRACE 1
#else
#define FF_HAS_BACKTRACE 0  // the browser build: the console shows the stack of an abort
#endif

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace ff {

namespace {

const char* programName = "fistfight";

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
#if FF_HAS_BACKTRACE
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
#endif
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void InstallCrashReport(const char* program) {
#if defined(__SANITIZE_ADDRESS__)
    (void)program;
    return;  // the sanitizer's own report says more
#endif
    programName = program;
#if FF_HAS_BACKTRACE
    // backtrace() loads libgcc on first use, which is not safe inside a handler.
    void* warm[1];
    ::backtrace(warm, 1);
#endif
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, OnFatalSignal);
}

}  // namespace ff
