/*
 * Holds the part of reading and writing JSON values that needs no templates, for the codecs of the
 * header to call. A reader checks the shape of the value first, reports a mismatch through the
 * LoadContext and returns false or null; the PathGuards opened on the way tell the context which
 * key or index is being read. Object references are resolved by the ids the context knows, asset
 * names by its database, and record and component types by the TypeRegistry.
 */
#include "platform/data/Codecs.hpp"

#include <cmath>
#include <limits>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

bool Codec<int32_t>::Read(const Json& v, int32_t& out, LoadContext& ctx) {
    if (!v.is_number()) return ctx.Fail(std::string("expected a whole number, got ") + JsonKind(v));
    // A double holds every 32-bit integer exactly, so the tests below lose nothing: 3.0 is read as
    // 3, while 2.5 and 2147483648 are refused. The range has to be checked before the cast, which
    // is undefined outside it.
    const double d = v.get<double>();
    if (std::floor(d) != d) return ctx.Fail("expected a whole number, got " + v.dump());
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return ctx.Fail("number out of the 32-bit range: " + v.dump());
    out = static_cast<int32_t>(d);
    return true;
}

namespace codec {

// `out` needs room for `count` floats. The list may hold from minCount to count numbers; entries
// past its end keep what the caller put there, which is how ReadColor gets its default alpha.
bool ReadFloats(const Json& value, float* out, size_t count, size_t minCount, LoadContext& ctx,
                const char* what) {
    if (!value.is_array() || value.size() < minCount || value.size() > count)
        return ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(value));
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            PathGuard guard(ctx, i);
            return ctx.Fail(std::string("expected a number, got ") + JsonKind(value[i]));
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

bool ReadColor(const Json& value, Rgba& out, LoadContext& ctx) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        // Must come before the conversion, as std::stoi throws on text that is not a number.
        if (!shapeOk) return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        auto channel = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        // "#ff8000" gives 255, 128 and 0, each divided by 255, so about (1, 0.502, 0), with alpha
        // 1 because no fourth pair follows.
        out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return true;
    }
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(value, c, 4, 3, ctx, "a colour [r, g, b] or [r, g, b, a]")) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// "#door:Lamp" finds the object with id "door" and sets *componentType to "Lamp"; without a colon
// *componentType is left alone. A null componentType means that a plain object is wanted, and then
// a colon is an error.
SceneObject* ReadObjectRef(const Json& value, LoadContext& ctx, std::string* componentType) {
    const char* expected =
        componentType ? "a reference \"#id\" or \"#id:Type\"" : "an object reference \"#id\"";
    if (!value.is_string() || value.get<std::string>().size() < 2 || value.get<std::string>()[0] != '#') {
        ctx.Fail(std::string("expected ") + expected + ", got " +
                 (value.is_string() ? "\"" + value.get<std::string>() + "\"" : std::string(JsonKind(value))));
        return nullptr;
    }
    std::string id = value.get<std::string>().substr(1);
    if (const size_t colon = id.find(':'); colon != std::string::npos) {
        if (!componentType) {
            ctx.Fail(std::string("expected ") + expected + ", got \"" + value.get<std::string>() + "\"");
            return nullptr;
        }
        *componentType = id.substr(colon + 1);
        // Cut only after the type has been copied from behind the colon.
        id.resize(colon);
    }
    SceneObject* object = ctx.FindId(id);
    if (!object) ctx.Fail("no object with id \"" + id + "\" here");
    return object;
}

// Returns the first component, in the object's order, that passes both tests. A type named in the
// file replaces `type`, but `accepts` still has to agree, so the caller can cast the result to its
// own class. With no name and a null `type`, `accepts` alone decides.
Component* FindComponent(SceneObject& object, const TypeInfo* type, const std::string& typeName,
                         bool (*accepts)(const Component&), LoadContext& ctx) {
    const TypeInfo* wanted = type;
    if (!typeName.empty()) {
        wanted = TypeRegistry::Instance().Find(typeName);
        if (!wanted || wanted->kind != TypeInfo::Kind::Component) {
            ctx.Fail("unknown component type \"" + typeName + "\"");
            return nullptr;
        }
    }
    for (const auto& c : object.Components()) {
        if (accepts(*c) && (!wanted || !wanted->isInstance || wanted->isInstance(*c))) return c.get();
    }
    ctx.Fail("object \"" + object.Path() + "\" has no " +
             (wanted ? wanted->name : std::string("such component")));
    return nullptr;
}

std::shared_ptr<const void> ReadAsset(const Json& value, const TypeInfo* type, LoadContext& ctx) {
    if (!type || !type->loadAsset) {
        ctx.Fail("this asset type is not registered");
        return nullptr;
    }
    if (value.is_object()) {  // an inline, unnamed asset
        // An inline asset may leave "type" out, but one that is given has to match.
        if (const auto said = value.find("type"); said != value.end() && *said != type->name) {
            PathGuard guard(ctx, "type");
            ctx.Fail("an inline asset of type " +
                     (said->is_string() ? said->get<std::string>() : std::string(JsonKind(*said))) +
                     ", expected " + type->name);
            return nullptr;
        }
        // Goes straight to the loader and past the database's cache, so an inline asset has no key
        // to be shared by.
        return type->loadAsset(value, ctx);
    }
    if (!value.is_string()) {
        ctx.Fail("expected the name of a " + type->name + " asset or an inline object, got " +
                 JsonKind(value));
        return nullptr;
    }
    if (!ctx.Assets()) {
        ctx.Fail("assets cannot be loaded here");
        return nullptr;
    }
    return ctx.Assets()->Load(value.get<std::string>(), *type, ctx);
}

const TypeInfo* TypeOf(std::type_index type) {
    return TypeRegistry::Instance().Find(type);
}

std::string NameOf(std::type_index type, const char* fallback) {
    const TypeInfo* info = TypeOf(type);
    return info ? info->name : fallback;
}

std::string AssetKeyOf(const std::shared_ptr<const void>& asset) {
    return AssetDatabase::KeyOf(asset);
}

std::string ObjectLabel(const SceneObject* object) {
    return object ? object->Path() : std::string();
}

// Empties `out` before anything else, so null gives an event without bindings, and a failure
// midway leaves those added so far.
bool ReadBoundEvent(const Json& value, BoundEvent& out, LoadContext& ctx) {
    out = BoundEvent{};
    if (value.is_null()) return true;
    if (!value.is_array())
        return ctx.Fail(std::string("expected a list of bindings, got ") + JsonKind(value));
    for (size_t i = 0; i < value.size(); ++i) {
        PathGuard guard(ctx, i);
        const Json& b = value[i];
        if (!b.is_object() || !b.contains("target") || !b.contains("call"))
            return ctx.Fail(
                "expected a binding {\"target\": \"#id\", \"component\": \"Type\", \"call\": \"Operation\", "
                "\"args\": [...]}");
        // Other keys are refused so that a misspelt one, say "arg", is reported and not silently
        // ignored.
        for (const auto& [key, unused] : b.items()) {
            if (key != "target" && key != "component" && key != "call" && key != "args") {
                PathGuard keyGuard(ctx, key);
                return ctx.Fail("a binding has no key \"" + key + "\"");
            }
        }
        SceneObject* target = nullptr;
        {
            PathGuard targetGuard(ctx, "target");
            target = ReadObjectRef(b["target"], ctx, nullptr);
            if (!target) return false;
        }
        if (!b["call"].is_string()) {
            PathGuard callGuard(ctx, "call");
            return ctx.Fail("expected the name of an operation");
        }
        const std::string call = b["call"].get<std::string>();
        const Json args = b.contains("args") ? b["args"] : Json::array();
        Object* callee = target;
        // callee and type change together: the operation is bound through type and called on
        // callee, so both must describe the same object.
        const TypeInfo* type = TypeRegistry::Instance().Of<SceneObject>();
        if (b.contains("component")) {
            PathGuard componentGuard(ctx, "component");
            if (!b["component"].is_string()) return ctx.Fail("expected a component type name");
            const std::string typeName = b["component"].get<std::string>();
            Component* c = FindComponent(
                *target, nullptr, typeName, [](const Component&) { return true; }, ctx);
            if (!c) return false;
            callee = c;
            type = TypeRegistry::Instance().Find(typeName);
        }
        PathGuard argsGuard(ctx, "args");
        BoundCall bound = type->Bind(call, args, ctx);
        if (!bound) return false;
        // The event keeps the callee's handle and not its pointer. The text, "SetActive on
        // SceneObject of" and the path for example, is what WriteBoundEvent gives out.
        out.AddBinding(
            {callee->GetHandle(), std::move(bound), call + " on " + type->name + " of " + target->Path()});
    }
    return true;
}

// Gives one line of text per binding, not the objects that ReadBoundEvent takes.
Json WriteBoundEvent(const BoundEvent& event) {
    Json out = Json::array();
    for (const auto& b : event.Bindings())
        out.push_back(b.description);
    return out;
}

bool ReadRecord(const Json& value, void* record, const TypeInfo* type, LoadContext& ctx) {
    if (!type) return ctx.Fail("this record type is not registered");
    return type->ReadFields(record, value, ctx);
}

Json WriteRecord(const void* record, const TypeInfo* type) {
    return type ? type->WriteFields(record) : Json();
}

}  // namespace codec

namespace {
// Scene data may call SetActive on any object.
[[maybe_unused]] const bool registeredSceneObject = [] {
    // Runs during static initialisation, for its effect on the registry alone. ReadBoundEvent
    // needs this entry for bindings that name no "component".
    TypeInfo& info = TypeRegistry::Instance().Add(TypeInfo::Kind::Record, "SceneObject", typeid(SceneObject));
    TypeBuilder<SceneObject>(info).Operation("SetActive", &SceneObject::SetActive);
    return true;
}();
}  // namespace

}  // namespace ff
