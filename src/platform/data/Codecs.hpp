/*
 * Ties C++ types to their JSON form at compile time: Codec<T> is picked by specialisation and
 * offers Name for messages, Read and Write. Lists and maps build on the codecs of their elements,
 * records on their registered description. A failed Read has already reported to the LoadContext,
 * so callers just pass the false on. null stands for "none" in keys, references, assets and
 * events. ArgTraits, at the end, does a related job for the parameters of bound calls: it says
 * what is stored and how that is handed over.
 */
#pragma once
// How each field type is read from and written to JSON. Readers fail with a
// message saying what was expected; they never throw.
//
//   numbers, booleans, strings      plain JSON values (ints must be whole)
//   Vec2 / Vec3 / Rgba              [x, y] / [x, y, z] / [r, g, b(, a)] or "#rrggbb(aa)"
//   Quat                            Euler angles in degrees [x, y, z]
//   enums, Key                      their names as strings
//   lists                           JSON lists
//   maps keyed by an enum           {"Name": value, ...}
//   Ref<SceneObject>, NodeRef       "#id" of an object of the same file (null: none)
//   Ref<SomeComponent>              "#id" (first such component there) or "#id:Type"
//   assets                          "folder/name" under assets/, or an inline object
//   records                         an object of their fields
//   BoundEvent                      a list of {"target", "component", "call", "args"}

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Quat.hpp"
#include "platform/core/Rgba.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/data/Json.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/input/Key.hpp"
#include "platform/scene/NodeRef.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/signal/BoundEvent.hpp"

namespace ff {

class Component;
struct TypeInfo;
// A declaration is enough here, since the concept below only needs a reference to it.
template <typename T>
class TypeBuilder;

// Left undefined, so using a type that has no codec fails to compile.
template <typename T>
struct Codec;

// Enum types list their names by specialising this.
template <typename E>
struct EnumNames;

// Codec<E> also uses EnumNames<E>::name, which this test does not ask for, so a specialisation has
// to supply both name and values.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

// Holds for a type whose Describe accepts a TypeBuilder. Components are left out even if they have
// one, since fields reach them through Ref.
template <typename T>
concept DescribedRecord = requires(TypeBuilder<T>& b) {
    T::Describe(b);
}
&&!std::is_base_of_v<Component, T>;

// Shared non-template pieces.
namespace codec {
bool ReadFloats(const Json& value, float* out, size_t count, size_t minCount, LoadContext& ctx,
                const char* what);
bool ReadColor(const Json& value, Rgba& out, LoadContext& ctx);
SceneObject* ReadObjectRef(const Json& value, LoadContext& ctx, std::string* componentType);
// `accepts` is what entitles the caller to cast the result; `type` may be null.
Component* FindComponent(SceneObject& object, const TypeInfo* type, const std::string& typeName,
                         bool (*accepts)(const Component&), LoadContext& ctx);
std::shared_ptr<const void> ReadAsset(const Json& value, const TypeInfo* type, LoadContext& ctx);
// Null for a type that is not registered. ReadAsset and ReadRecord report that as an error, while
// FindComponent then relies on `accepts`.
const TypeInfo* TypeOf(std::type_index type);
// The registered name of a type, or `fallback`.
std::string NameOf(std::type_index type, const char* fallback);
std::string AssetKeyOf(const std::shared_ptr<const void>& asset);
std::string ObjectLabel(const SceneObject* object);
bool ReadBoundEvent(const Json& value, BoundEvent& out, LoadContext& ctx);
Json WriteBoundEvent(const BoundEvent& event);
bool ReadRecord(const Json& value, void* record, const TypeInfo* type, LoadContext& ctx);
Json WriteRecord(const void* record, const TypeInfo* type);
}  // namespace codec

template <>
struct Codec<bool> {
    static const char* Name() { return "bool"; }
    static bool Read(const Json& v, bool& out, LoadContext& ctx) {
        // Strict: 0, 1 and "true" are refused.
        if (!v.is_boolean()) return ctx.Fail(std::string("expected true or false, got ") + JsonKind(v));
        out = v.get<bool>();
        return true;
    }
    static Json Write(bool v) { return v; }
};

template <>
struct Codec<int32_t> {
    static const char* Name() { return "int"; }
    static bool Read(const Json& v, int32_t& out, LoadContext& ctx);
    static Json Write(int32_t v) { return v; }
};

template <>
struct Codec<float> {
    static const char* Name() { return "float"; }
    static bool Read(const Json& v, float& out, LoadContext& ctx) {
        // Whole numbers pass too, so 2 is read as 2.0f.
        if (!v.is_number()) return ctx.Fail(std::string("expected a number, got ") + JsonKind(v));
        out = v.get<float>();
        return true;
    }
    // Json keeps a double, so 0.1f is written as 0.10000000149011612; reading that back gives the
    // same float.
    static Json Write(float v) { return v; }
};

template <>
struct Codec<std::string> {
    static const char* Name() { return "string"; }
    static bool Read(const Json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string()) return ctx.Fail(std::string("expected a string, got ") + JsonKind(v));
        out = v.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct Codec<Vec2> {
    static const char* Name() { return "Vec2"; }
    static bool Read(const Json& v, Vec2& out, LoadContext& ctx) {
        return codec::ReadFloats(v, &out.x, 2, 2, ctx, "[x, y]");
    }
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> {
    static const char* Name() { return "Vec3"; }
    static bool Read(const Json& v, Vec3& out, LoadContext& ctx) {
        // Least and most are both 3, so a shorter list is refused instead of leaving z at its old
        // value.
        return codec::ReadFloats(v, &out.x, 3, 3, ctx, "[x, y, z]");
    }
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<Quat> {
    static const char* Name() { return "rotation"; }
    static bool Read(const Json& v, Quat& out, LoadContext& ctx) {
        Vec3 euler;
        // Read into a local first, so a failure leaves the rotation as it was.
        if (!codec::ReadFloats(v, &euler.x, 3, 3, ctx, "Euler degrees [x, y, z]")) return false;
        out = Quat::Euler(euler);
        return true;
    }
    // The angles are worked out from the quaternion again and may differ from those in the file:
    // 370 degrees is the same rotation as 10, and the extra turn cannot be recovered.
    static Json Write(const Quat& q) { return Codec<Vec3>::Write(q.ToEuler()); }
};

template <>
struct Codec<Rgba> {
    static const char* Name() { return "colour"; }
    static bool Read(const Json& v, Rgba& out, LoadContext& ctx) { return codec::ReadColor(v, out, ctx); }
    static Json Write(const Rgba& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// A full specialisation wins over the one for named enums below, so Key keeps its own rules even
// if it has EnumNames.
template <>
struct Codec<Key> {
    static const char* Name() { return "key"; }
    static bool Read(const Json& v, Key& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = Key::None;
            return true;
        }
        if (!v.is_string()) return ctx.Fail(std::string("expected a key name, got ") + JsonKind(v));
        out = KeyFromName(v.get<std::string>());
        // An unknown name comes back as None as well, so the text itself has to show whether None
        // was meant.
        if (out == Key::None && v.get<std::string>() != "None")
            return ctx.Fail("unknown key \"" + v.get<std::string>() + "\"");
        return true;
    }
    static Json Write(Key k) { return std::string(KeyName(k)); }
};

template <NamedEnum E>
struct Codec<E> {
    static const char* Name() { return EnumNames<E>::name; }
    static bool Read(const Json& v, E& out, LoadContext& ctx) {
        if (v.is_string()) {
            // Names must match exactly, case included. Anything else, a number too, falls through
            // to the message that lists the names in table order.
            for (const auto& [name, value] : EnumNames<E>::values) {
                if (name == v.get<std::string>()) {
                    out = value;
                    return true;
                }
            }
        }
        std::string names;
        for (const auto& [name, value] : EnumNames<E>::values)
            names += (names.empty() ? "" : ", ") + std::string(name);
        return ctx.Fail(std::string("expected one of ") + names + ", got " +
                        (v.is_string() ? "\"" + v.get<std::string>() + "\"" : std::string(JsonKind(v))));
    }
    static Json Write(E e) {
        for (const auto& [name, value] : EnumNames<E>::values)
            if (value == e) return std::string(name);
        // Reached only for a value missing from the table, which is then written as its number.
        return static_cast<int>(e);
    }
};

template <typename U>
struct Codec<std::vector<U>> {
    static std::string Name() { return std::string("list of ") + Codec<U>::Name(); }
    static bool Read(const Json& v, std::vector<U>& out, LoadContext& ctx) {
        if (!v.is_array()) return ctx.Fail(std::string("expected a list, got ") + JsonKind(v));
        std::vector<U> items(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            PathGuard guard(ctx, i);
            // The separate item also makes lists of bool work: an element of std::vector<bool> is
            // a proxy and cannot be passed as bool&.
            U item{};
            if (!Codec<U>::Read(v[i], item, ctx)) return false;
            items[i] = std::move(item);
        }
        // Only a list read to its end replaces `out`.
        out = std::move(items);
        return true;
    }
    static Json Write(const std::vector<U>& items) {
        Json out = Json::array();
        for (const U& item : items)
            out.push_back(Codec<U>::Write(item));
        return out;
    }
};

template <NamedEnum K, typename V>
struct Codec<std::map<K, V>> {
    static std::string Name() {
        return std::string("map of ") + Codec<K>::Name() + " to " + Codec<V>::Name();
    }
    static bool Read(const Json& v, std::map<K, V>& out, LoadContext& ctx) {
        if (!v.is_object()) return ctx.Fail(std::string("expected an object, got ") + JsonKind(v));
        std::map<K, V> items;
        for (const auto& [name, item] : v.items()) {
            PathGuard guard(ctx, name);
            K key{};
            // The member name is wrapped as a JSON string so that the codec of the key type checks
            // it; an unknown name then gets the usual message with the valid ones.
            if (!Codec<K>::Read(Json(name), key, ctx)) return false;
            V value{};
            if (!Codec<V>::Read(item, value, ctx)) return false;
            items[key] = std::move(value);
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const std::map<K, V>& items) {
        Json out = Json::object();
        for (const auto& [key, value] : items) {
            const Json name = Codec<K>::Write(key);
            // A member name must be a string, so a key that is written as a number, say 7, becomes
            // "7".
            out[name.is_string() ? name.get<std::string>() : name.dump()] = Codec<V>::Write(value);
        }
        return out;
    }
};

template <>
struct Codec<Ref<SceneObject>> {
    static const char* Name() { return "object"; }
    static bool Read(const Json& v, Ref<SceneObject>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        SceneObject* o = codec::ReadObjectRef(v, ctx, nullptr);
        // Assigned before the result is tested, so a failed lookup leaves the reference empty.
        out = o;
        return o != nullptr;
    }
    // Writes the object's path, without a '#', or an empty string when there is no object.
    static Json Write(const Ref<SceneObject>& r) { return codec::ObjectLabel(r.Get()); }
};

template <>
struct Codec<NodeRef> {
    static const char* Name() { return "node"; }
    static bool Read(const Json& v, NodeRef& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        SceneObject* o = codec::ReadObjectRef(v, ctx, nullptr);
        if (!o) return false;
        // The file names an object; what is kept refers to that object's node.
        out = &o->GetNode();
        return true;
    }
    static Json Write(const NodeRef& r) { return codec::ObjectLabel(r.Object()); }
};

template <typename C>
requires std::is_base_of_v<Component, C>
struct Codec<Ref<C>> {
    static std::string Name() { return "reference to " + codec::NameOf(typeid(C), "component"); }
    static bool Read(const Json& v, Ref<C>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        std::string typeName;
        SceneObject* o = codec::ReadObjectRef(v, ctx, &typeName);
        if (!o) return false;
        // typeName stays empty for a plain "#id", and then the first component that is a C is
        // taken, derived classes included. When the file names a type, IsA still makes sure that
        // the static_cast below holds.
        Component* c = codec::FindComponent(*o, codec::TypeOf(typeid(C)), typeName, &IsA, ctx);
        if (!c) return false;
        out = static_cast<C*>(c);
        return true;
    }
    static bool IsA(const Component& x) {
        if constexpr (std::is_same_v<C, Component>) {
            return true;
        } else {
            return dynamic_cast<const C*>(&x) != nullptr;
        }
    }
    static Json Write(const Ref<C>& r) {
        const C* c = r.Get();
        // Going through the base class reaches Component's own GetObject, even if C declares one
        // of that name.
        return c ? Json(codec::ObjectLabel(&static_cast<const Component*>(c)->GetObject())) : Json();
    }
};

template <typename A>
struct Codec<std::shared_ptr<const A>> {
    static std::string Name() { return "asset " + codec::NameOf(typeid(A), "?"); }
    static bool Read(const Json& v, std::shared_ptr<const A>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        auto asset = codec::ReadAsset(v, codec::TypeOf(typeid(A)), ctx);
        if (!asset) return false;
        // The cast from void relies on ReadAsset having loaded with the TypeInfo of A. It shares
        // the same ownership, so AssetKeyOf still finds the key.
        out = std::static_pointer_cast<const A>(asset);
        return true;
    }
    static Json Write(const std::shared_ptr<const A>& a) { return a ? Json(codec::AssetKeyOf(a)) : Json(); }
};

template <DescribedRecord R>
struct Codec<R> {
    static std::string Name() { return codec::NameOf(typeid(R), "record"); }
    static bool Read(const Json& v, R& out, LoadContext& ctx) {
        // A fresh record, so nothing that `out` held before can mix with what is read, and a
        // failure leaves `out` alone.
        R record{};
        if (!codec::ReadRecord(v, &record, codec::TypeOf(typeid(R)), ctx)) return false;
        out = std::move(record);
        return true;
    }
    static Json Write(const R& r) { return codec::WriteRecord(&r, codec::TypeOf(typeid(R))); }
};

template <>
struct Codec<BoundEvent> {
    static const char* Name() { return "event bindings"; }
    static bool Read(const Json& v, BoundEvent& out, LoadContext& ctx) {
        return codec::ReadBoundEvent(v, out, ctx);
    }
    static Json Write(const BoundEvent& e) { return codec::WriteBoundEvent(e); }
};

// Operation parameters: what a bound call keeps and how it passes it on.
template <typename P>
struct ArgTraits {
    using Storage = std::remove_cvref_t<P>;
    // Storage drops const and reference, so a parameter of type const std::string& is kept as a
    // std::string. The result refers into that storage, which must therefore outlive the call.
    static const Storage& Use(const Storage& s) { return s; }
};
template <>
struct ArgTraits<Node&> {
    using Storage = NodeRef;
    // Dereferenced at the time of the call, so there must be a node then; the Node* form below
    // passes a null on to the operation.
    static Node& Use(const NodeRef& s) { return *s.Get(); }
};
template <>
struct ArgTraits<Node*> {
    using Storage = NodeRef;
    static Node* Use(const NodeRef& s) { return s.Get(); }
};
template <>
struct ArgTraits<SceneObject&> {
    using Storage = Ref<SceneObject>;
    static SceneObject& Use(const Ref<SceneObject>& s) { return *s.Get(); }
};
template <>
struct ArgTraits<SceneObject*> {
    using Storage = Ref<SceneObject>;
    static SceneObject* Use(const Ref<SceneObject>& s) { return s.Get(); }
};
// Covers pointers to every component class, so a new component needs no entry of its own.
template <typename C>
requires std::is_base_of_v<Component, C>
struct ArgTraits<C*> {
    using Storage = Ref<C>;
    static C* Use(const Ref<C>& s) { return s.Get(); }
};
// A view owns no characters, so the text is stored as a string and only viewed for the call.
template <>
struct ArgTraits<std::string_view> {
    using Storage = std::string;
    static std::string_view Use(const std::string& s) { return s; }
};

}  // namespace ff
