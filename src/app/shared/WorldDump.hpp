#pragma once
// A snapshot of a running game as JSON, for scripted runs and bug reports:
// the frame count and clocks, every object of the loaded scenes (path, active
// flags, world position, each component's registered fields), the store's
// values, and the log lines and analytics events recorded so far.

#include "platform/data/Json.hpp"

namespace ff {

class World;
class RecordingLog;
class RecordingAnalytics;

// `log` and `analytics` may be null (then their lists are empty).
Json DumpWorld(World& world, const RecordingLog* log, const RecordingAnalytics* analytics);

}  // namespace ff
