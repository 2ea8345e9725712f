/*
 * Keeps one append-mode file open for the object's life and writes by two routes: level events
 * with fprintf, custom events through AnalyticsJsonLine, because their free text needs escaping. A
 * failed open does not throw; IsOpen tells of it and Report returns false.
 */
#include "platform/analytics/file/JsonLinesAnalytics.hpp"

#include <ctime>

#include "platform/analytics/AnalyticsJson.hpp"

namespace ff {

JsonLinesAnalytics::JsonLinesAnalytics(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (file_) std::fclose(file_);
}

bool JsonLinesAnalytics::Report(const AnalyticsEvent& event) {
    if (!file_) return false;
    const long long now = static_cast<long long>(std::time(nullptr));
    if (event.kind != AnalyticsEvent::Kind::Custom) {
        // Level events hold only numbers: written directly (the keys in the
        // library's order), so a level's start or end costs no heap.
        const int written =
            event.score ? std::fprintf(file_, "{\"kind\":\"%s\",\"level\":%d,\"score\":%d,\"time\":%lld}\n",
                                       ToString(event.kind), event.level, *event.score, now)
                        : std::fprintf(file_, "{\"kind\":\"%s\",\"level\":%d,\"time\":%lld}\n",
                                       ToString(event.kind), event.level, now);
        // The flush stands first so that it runs even when the write failed.
        return std::fflush(file_) == 0 && written > 0;
    }
    const std::string text = AnalyticsJsonLine(event, now) + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    // A write may only reach the buffer and fail on the flush, so success needs both.
    return std::fflush(file_) == 0 && ok;
}

}  // namespace ff
