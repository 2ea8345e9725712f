/*
 * Joins level, text and context into one line and hands it to the browser console through a
 * JavaScript function.
 */
#include "platform/log/web/ConsoleLog.hpp"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// clang-format off
EM_JS(void, ff_console_write, (int error, const char* line, int length), {
    const text = UTF8ToString(line, length);
    if (error) {
        console.error(text);
    } else {
        console.log(text);
    }
});
// clang-format on

}  // namespace

namespace ff {

void ConsoleLog::Write(LogLevel level, std::string_view text, std::string_view context) {
    const bool error = level == LogLevel::Error;
    std::string line = error ? "[error] " : "[info] ";
    line.append(text);
    if (!context.empty()) line.append("  @").append(context);
    // The pointer is read during the call, while line is still alive; the length is in bytes, not
    // characters.
    ff_console_write(error ? 1 : 0, line.data(), static_cast<int>(line.size()));
}

}  // namespace ff
