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
    const std::string text = AnalyticsJsonLine(event, static_cast<long long>(std::time(nullptr))) + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    return std::fflush(file_) == 0 && ok;
}

}  // namespace ff
