#pragma once
// Analytics kept as JSON lines (AnalyticsJsonLine) in one text of a
// TextStorage, the newest `maxLines` of them, each also echoed to the log
// (the browser's console). A refused write makes Report return false; the
// echo has happened all the same.

#include <cstddef>
#include <string>

#include "platform/analytics/Analytics.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/TextStorage.hpp"

namespace ff {

class StoredAnalyticsLog final : public Analytics {
  public:
    StoredAnalyticsLog(TextStorage& storage, std::string name, size_t maxLines, Log& echo);
    bool Report(const AnalyticsEvent& event) override;

  private:
    TextStorage& storage_;
    std::string name_;
    size_t maxLines_;
    Log& echo_;
};

}  // namespace ff
