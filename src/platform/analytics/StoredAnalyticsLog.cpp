/*
 * Handles each event by reading the whole stored text, appending a line, cutting the oldest ones
 * and writing it all back.
 */
#include "platform/analytics/StoredAnalyticsLog.hpp"

#include <algorithm>
#include <ctime>

#include "platform/analytics/AnalyticsJson.hpp"

namespace ff {

// The bound is raised to at least 1, so the newest line always survives the cut.
StoredAnalyticsLog::StoredAnalyticsLog(TextStorage& storage, std::string name, size_t maxLines, Log& echo)
    : storage_(storage), name_(std::move(name)), maxLines_(std::max<size_t>(maxLines, 1)), echo_(echo) {}

bool StoredAnalyticsLog::Report(const AnalyticsEvent& event) {
    const std::string line = AnalyticsJsonLine(event, static_cast<long long>(std::time(nullptr)));
    echo_.Info("analytics: " + line);
    std::string text = storage_.Read(name_).value_or("");
    // Keeps the new event from being joined to an unfinished last line.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += line + "\n";
    // Drop the oldest lines beyond the bound.
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // With three lines and a bound of 2, the loop runs once and start lands on the second line.
    size_t start = 0;
    for (; lines > maxLines_; --lines)
        start = text.find('\n', start) + 1;
    return storage_.Write(name_, std::string_view(text).substr(start));
}

}  // namespace ff
