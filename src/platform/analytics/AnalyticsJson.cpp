/*
 * Builds the object by event kind, so custom events carry no level or score and level events no
 * name or parameters.
 */
#include "platform/analytics/AnalyticsJson.hpp"

#include "platform/data/Json.hpp"

namespace ff {

std::string AnalyticsJsonLine(const AnalyticsEvent& event, long long unixTime) {
    Json line;
    line["time"] = unixTime;
    line["kind"] = ToString(event.kind);
    if (event.kind == AnalyticsEvent::Kind::Custom) {
        line["name"] = event.name;
        Json params = Json::object();
        // If a parameter key occurs twice, the later value replaces the earlier one.
        for (const auto& [key, value] : event.parameters)
            params[key] = value;
        line["parameters"] = params;
    } else {
        line["level"] = event.level;
        if (event.score) line["score"] = *event.score;
    }
    // The indent of -1 keeps the output on one line, and the replace handler substitutes invalid
    // UTF-8 where the default would throw.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ff
