/*
 * Builds the snapshot from the top down: DumpWorld writes the clocks and screen, then has
 * DumpObject describe each object, which in turn calls DumpComponent for its components. The
 * store, log and analytics follow. Every section is written even when it has no entries, so a
 * reader can count on the keys being there.
 */
#include "app/shared/WorldDump.hpp"

#include <typeindex>

#include "platform/analytics/Analytics.hpp"
#include "platform/data/Codecs.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {

Json DumpComponent(const Component& component) {
    Json out = Json::object();
    // typeid on a reference gives the object's concrete type, so the lookup finds the derived
    // component's entry. A type without one is still listed, with a placeholder name and empty
    // fields.
    const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(component)));
    out["type"] = type ? type->name : std::string("(unregistered)");
    out["enabled"] = component.IsEnabled();
    out["fields"] = type ? type->WriteFields(&component) : Json::object();
    return out;
}

Json DumpObject(const SceneObject& object) {
    Json out = Json::object();
    out["path"] = object.Path();
    out["tag"] = object.tag;
    out["active"] = object.ActiveInHierarchy();
    out["activeSelf"] = object.ActiveSelf();
    out["position"] = Codec<Vec3>::Write(object.GetNode().WorldPosition());
    Json components = Json::array();
    for (const auto& c : object.Components())
        components.push_back(DumpComponent(*c));
    out["components"] = std::move(components);
    return out;
}

Json DumpEvent(const AnalyticsEvent& event) {
    Json out = Json::object();
    out["kind"] = ToString(event.kind);
    // The kind decides which keys follow: custom events carry a name and parameters, the others a
    // level and a score.
    if (event.kind == AnalyticsEvent::Kind::Custom) {
        out["name"] = event.name;
        Json parameters = Json::object();
        for (const auto& [key, value] : event.parameters)
            parameters[key] = value;
        out["parameters"] = std::move(parameters);
    } else {
        out["level"] = event.level;
        // A missing score becomes null, which keeps it apart from a real score of 0.
        out["score"] = event.score ? Json(*event.score) : Json();
    }
    return out;
}

}  // namespace

Json DumpWorld(World& world, const RecordingLog* log, const RecordingAnalytics* analytics) {
    Json out = Json::object();
    const Time& time = world.GetTime();
    out["frame"] = time.FrameCount();
    out["time"] = time.Now();
    out["realTime"] = time.RealNow();
    out["timeScale"] = time.TimeScale();
    out["paused"] = world.IsPaused();
    out["scene"] = world.ActiveSceneName();
    out["screen"] = Json::array({world.GetScreen().width, world.GetScreen().height});

    Json objects = Json::array();
    world.ForEachObject([&objects](SceneObject& o) {
        // Objects already marked for destruction can still turn up in this walk; they are left out
        // of the dump.
        if (!o.IsDestroyRequested()) objects.push_back(DumpObject(o));
    });
    out["objects"] = std::move(objects);

    Json store = Json::object();
    for (const auto& [key, value] : world.GetStore().All())
        store[key] = value;
    out["store"] = std::move(store);

    Json lines = Json::array();
    // Without a log the array stays empty, but the key is still written below.
    if (log) {
        for (const LogLine& line : log->Lines()) {
            // Each inner pair starts with a string, so the JSON library makes one object of the
            // three pairs. Any level other than Info is written as "error".
            lines.push_back({{"level", line.level == LogLevel::Info ? "info" : "error"},
                             {"text", line.text},
                             {"context", line.context}});
        }
    }
    out["log"] = std::move(lines);

    Json events = Json::array();
    if (analytics) {
        for (const AnalyticsEvent& event : analytics->Events())
            events.push_back(DumpEvent(event));
    }
    out["analytics"] = std::move(events);
    return out;
}

}  // namespace ff
