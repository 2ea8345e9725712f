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
    nlohmann::json line;
    line["time"] = static_cast<long long>(std::time(nullptr));
    line["kind"] = ToString(event.kind);
    if (event.kind == AnalyticsEvent::Kind::Custom) {
        line["name"] = event.name;
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [key, value] : event.parameters)
            params[key] = value;
        line["parameters"] = params;
    } else {
        line["level"] = event.level;
        if (event.score) line["score"] = *event.score;
    }
    const std::string text = line.dump() + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    return std::fflush(file_) == 0 && ok;
}

}  // namespace ff
