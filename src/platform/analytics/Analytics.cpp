/*
 * Packs the convenience calls into AnalyticsEvent values and hands them to the virtual Report, so
 * a backend implements only that one method. Its result is returned unchanged, which lets callers
 * see a failed record. RecordingAnalytics is the in-memory backend and keeps events in the order
 * they were reported.
 */
#include "platform/analytics/Analytics.hpp"

namespace ff {

// These strings are written to the logs as the event kind, so changing one changes the log format.
const char* ToString(AnalyticsEvent::Kind kind) {
    switch (kind) {
        case AnalyticsEvent::Kind::LevelStarted:
            return "LevelStarted";
        case AnalyticsEvent::Kind::LevelFailed:
            return "LevelFailed";
        case AnalyticsEvent::Kind::LevelComplete:
            return "LevelComplete";
        case AnalyticsEvent::Kind::Custom:
            return "Custom";
    }
    // Reached only by a value outside the enumeration.
    return "Custom";
}

namespace {
// The score stays optional, so a level without one differs from a level with a score of 0.
AnalyticsEvent LevelEvent(AnalyticsEvent::Kind kind, int level, std::optional<int> score) {
    AnalyticsEvent e;
    e.kind = kind;
    e.level = level;
    e.score = score;
    return e;
}
}  // namespace

bool Analytics::LevelStarted(int level, std::optional<int> score) {
    return Report(LevelEvent(AnalyticsEvent::Kind::LevelStarted, level, score));
}
bool Analytics::LevelFailed(int level, std::optional<int> score) {
    return Report(LevelEvent(AnalyticsEvent::Kind::LevelFailed, level, score));
}
bool Analytics::LevelComplete(int level, std::optional<int> score) {
    return Report(LevelEvent(AnalyticsEvent::Kind::LevelComplete, level, score));
}
bool Analytics::CustomEvent(std::string name, std::vector<std::pair<std::string, std::string>> parameters) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Custom;
    e.name = std::move(name);
    e.parameters = std::move(parameters);
    return Report(e);
}

bool RecordingAnalytics::Report(const AnalyticsEvent& event) {
    // A failing recorder stores nothing, so the list holds only events whose report returned true.
    if (failing_) return false;
    events_.push_back(event);
    return true;
}

}  // namespace ff
