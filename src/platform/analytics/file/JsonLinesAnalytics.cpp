#include "platform/analytics/file/JsonLinesAnalytics.hpp"

#include <ctime>
#include <nlohmann/json.hpp>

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
        return std::fflush(file_) == 0 && written > 0;
    }
    nlohmann::json line;
    line["time"] = now;
    line["kind"] = ToString(event.kind);
    line["name"] = event.name;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : event.parameters)
        params[key] = value;
    line["parameters"] = params;
    const std::string text = line.dump() + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    return std::fflush(file_) == 0 && ok;
}

}  // namespace ff
