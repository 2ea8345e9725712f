#pragma once
// Analytics written as one JSON object per line, appended to a file and
// flushed per event, so a crash loses at most the event being written.

#include <cstdio>
#include <string>

#include "platform/analytics/Analytics.hpp"

namespace ff {

class JsonLinesAnalytics final : public Analytics {
  public:
    explicit JsonLinesAnalytics(const std::string& path);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Report(const AnalyticsEvent& event) override;

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace ff
