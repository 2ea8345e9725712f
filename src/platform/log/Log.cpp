#include "platform/log/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace ff {

void RecordingLog::Write(LogLevel level, std::string_view text, std::string_view context) {
    lines_.push_back({level, std::string(text), std::string(context)});
    if (echo_) {
        std::fprintf(stderr, "[%s] %.*s%s%.*s\n", level == LogLevel::Info ? "info" : "error",
                     static_cast<int>(text.size()), text.data(), context.empty() ? "" : "  @",
                     static_cast<int>(context.size()), context.data());
    }
}

int RecordingLog::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace ff
