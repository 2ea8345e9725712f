#pragma once
// The analytics kit: level started / failed / complete with a level number and
// an optional score, and custom events with named parameters.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ff {

struct AnalyticsEvent {
    enum class Kind { LevelStarted, LevelFailed, LevelComplete, Custom };
    Kind kind = Kind::Custom;
    int level = 0;                                                // level events
    std::optional<int> score;                                     // level events
    std::string name;                                             // custom events
    std::vector<std::pair<std::string, std::string>> parameters;  // custom events
};

const char* ToString(AnalyticsEvent::Kind kind);

class Analytics {
  public:
    virtual ~Analytics() = default;
    // Returns false when the event could not be recorded.
    virtual bool Report(const AnalyticsEvent& event) = 0;

    bool LevelStarted(int level, std::optional<int> score = {});
    bool LevelFailed(int level, std::optional<int> score = {});
    bool LevelComplete(int level, std::optional<int> score = {});
    bool CustomEvent(std::string name, std::vector<std::pair<std::string, std::string>> parameters);
};

class RecordingAnalytics final : public Analytics {
  public:
    bool Report(const AnalyticsEvent& event) override;
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    // Makes every following report fail (to test the callers' error paths).
    void SetFailing(bool failing) { failing_ = failing; }

  private:
    std::vector<AnalyticsEvent> events_;
    bool failing_ = false;
};

}  // namespace ff
