/*
 * Formats log lines for stderr and, in the recording log, stores them for later counting.
 */
#include "platform/log/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace ff {

namespace {
void Echo(LogLevel level, std::string_view text, std::string_view context) {
    // Views need not end in a zero byte, so each is printed with an explicit length.
    std::fprintf(stderr, "[%s] %.*s%s%.*s\n", level == LogLevel::Info ? "info" : "error",
                 static_cast<int>(text.size()), text.data(), context.empty() ? "" : "  @",
                 static_cast<int>(context.size()), context.data());
}
}  // namespace

void StderrLog::Write(LogLevel level, std::string_view text, std::string_view context) {
    Echo(level, text, context);
}

void RecordingLog::Write(LogLevel level, std::string_view text, std::string_view context) {
    // Copies both views into strings, so the caller's text may go away after the call.
    lines_.push_back({level, std::string(text), std::string(context)});
    if (echo_) Echo(level, text, context);
}

// Matches the whole text exactly, whatever the level or context.
int RecordingLog::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace ff
