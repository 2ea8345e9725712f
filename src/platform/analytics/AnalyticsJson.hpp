#pragma once
// One analytics event as a one-line JSON object, the form every kept
// analytics log uses: {"time":…,"kind":"LevelStarted","level":3} or
// {"time":…,"kind":"Custom","name":…,"parameters":{…}}.

#include <string>

#include "platform/analytics/Analytics.hpp"

namespace ff {

// `unixTime` in seconds; no trailing newline.
std::string AnalyticsJsonLine(const AnalyticsEvent& event, long long unixTime);

}  // namespace ff
