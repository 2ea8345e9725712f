/*
 * Turns member pointers, accessors and methods into the type-erased functions a TypeInfo stores,
 * so that loaders can work on a type through void pointers and Json. The Register functions add an
 * entry to the registry, wrap it in a TypeBuilder and pass that to the type's own Describe, which
 * appends fields and operations in the order it names them. Reading, writing and naming a value go
 * through Codec, copying through FieldCopy and argument passing through ArgTraits. The macros at
 * the end run a registration from the initializer of a static variable.
 */
#pragma once
// TypeBuilder: the one-line-per-field description of a registered type.

#include <new>
#include <tuple>
#include <utility>

#include "platform/core/StateHasher.hpp"
#include "platform/data/Codecs.hpp"
#include "platform/data/FieldCopy.hpp"
#include "platform/data/TypeRegistry.hpp"

namespace ff {

template <typename T>
class TypeBuilder {
  public:
    // The builder keeps only a reference to the entry, so what Describe adds lands in the registry
    // at once.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Owner may be a base of T, so inherited members can be described too. The stored functions
    // cast the void pointer straight to T, so callers must pass a pointer that was made from a T*;
    // a base pointer would not be adjusted.
    template <typename M, typename Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Field(std::string name, M Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<M>::Name();
        f.read = [member](void* owner, const Json& value, LoadContext& ctx) {
            return Codec<M>::Read(value, static_cast<T*>(owner)->*member, ctx);
        };
        f.write = [member](const void* owner) {
            return Codec<M>::Write(static_cast<const T*>(owner)->*member);
        };
        f.copy = [member](void* to, const void* from, const ObjectRemap& remap) {
            return FieldCopy<M>::Copy(static_cast<T*>(to)->*member, static_cast<const T*>(from)->*member,
                                      remap);
        };
        // The function is empty when M is not hashable, and HashFields passes over such a field.
        f.hash = HashMember(member);
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (properties).
    template <typename V>
    TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<Value>::Name();
        // The value is decoded into a local first, so the setter runs only after a successful read
        // and a bad value leaves the object as it was.
        f.read = [setter](void* owner, const Json& value, LoadContext& ctx) {
            Value v{};
            if (!Codec<Value>::Read(value, v, ctx)) return false;
            (static_cast<T*>(owner)->*setter)(v);
            return true;
        };
        f.write = [getter](const void* owner) {
            return Codec<Value>::Write((static_cast<const T*>(owner)->*getter)());
        };
        // Copying goes through the setter as well, so whatever the setter does besides storing the
        // value also happens on the target.
        f.copy = [getter, setter](void* to, const void* from, const ObjectRemap& remap) {
            Value v{};
            if (!FieldCopy<Value>::Copy(v, (static_cast<const T*>(from)->*getter)(), remap)) return false;
            (static_cast<T*>(to)->*setter)(v);
            return true;
        };
        f.hash = HashThrough<Value>(getter);
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value shown in dumps but never set from data (state such as "held"):
    // a scene that sets it fails to load, naming the field.
    template <typename V>
    TypeBuilder& ReadOnly(std::string name, V (T::*getter)() const) {
        using Value = std::remove_cvref_t<V>;
        // The entry gets write and hash but no copy, so template reuse does not carry this value
        // over.
        FieldInfo f = Rejecting(std::move(name), Codec<Value>::Name());
        f.write = [getter](const void* owner) {
            return Codec<Value>::Write((static_cast<const T*>(owner)->*getter)());
        };
        f.hash = HashThrough<Value>(getter);
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // The same for derived state kept in a member (a measured distance, a
    // body looked up before the first frame, a copy of a stored value).
    template <typename M, typename Owner>
    requires(std::is_base_of_v<Owner, T> && !std::is_function_v<M>) TypeBuilder& ReadOnly(std::string name,
                                                                                          M Owner::*member) {
        FieldInfo f = Rejecting(std::move(name), Codec<M>::Name());
        f.write = [member](const void* owner) {
            return Codec<M>::Write(static_cast<const T*>(owner)->*member);
        };
        f.hash = HashMember(member);
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The target is cast to T without a check, so a caller must first make sure it is one, for
    // which components have isInstance. The method's return value is dropped.
    template <typename R, typename Owner, typename... P>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Operation(std::string name, R (Owner::*method)(P...)) {
        return AddOperation<P...>(std::move(name), [method](Object& target, const auto&... a) {
            (static_cast<T&>(target).*method)(ArgTraits<P>::Use(a)...);
        });
    }
    // A const operation (a query such as GetTime) binds like any other.
    template <typename R, typename Owner, typename... P>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Operation(std::string name,
                                                                R (Owner::*method)(P...) const) {
        return AddOperation<P...>(std::move(name), [method](Object& target, const auto&... a) {
            (static_cast<const T&>(target).*method)(ArgTraits<P>::Use(a)...);
        });
    }

    // Rejects a loaded component whose fields do not fit together (a list that
    // must not be empty): `check` returns what is wrong, or an empty text. The
    // loader fails the load naming the file, the component and its object.
    TypeBuilder& Validate(std::string (*check)(const T&)) {
        // A type holds one check, so a second call replaces the first.
        info_.validate = [check](const void* owner) { return check(*static_cast<const T*>(owner)); };
        return *this;
    }

    TypeInfo& Info() { return info_; }

  private:
    static FieldInfo Rejecting(std::string name, std::string typeName) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = std::move(typeName);
        // The capture reads f.name because the name parameter has already been moved from.
        f.read = [fieldName = f.name](void*, const Json&, LoadContext& ctx) {
            return ctx.Fail("\"" + fieldName + "\" is read-only");
        };
        return f;
    }

    template <typename M, typename Owner>
    static Function<void(const void*, StateHasher&)> HashMember(M Owner::*member) {
        // The branch is chosen at compile time, so hash.Add is not instantiated for a type it
        // cannot take.
        if constexpr (IsStateHashable<M>::value) {
            return [member](const void* owner, StateHasher& hash) {
                hash.Add(static_cast<const T*>(owner)->*member);
            };
        } else {
            return {};
        }
    }

    template <typename Value, typename Getter>
    static Function<void(const void*, StateHasher&)> HashThrough(Getter getter) {
        if constexpr (IsStateHashable<Value>::value) {
            return [getter](const void* owner, StateHasher& hash) {
                hash.Add((static_cast<const T*>(owner)->*getter)());
            };
        } else {
            return {};
        }
    }

    // Builds the entry for one overload. Describing the same name again with other parameters adds
    // a second entry, and TypeInfo::Bind chooses between them.
    template <typename... P, typename Invoke>
    TypeBuilder& AddOperation(std::string name, Invoke invoke) {
        OperationInfo op;
        op.name = name;
        op.arity = sizeof...(P);
        op.signature = name + "(" + JoinNames<P...>() + ")";
        op.bind = [invoke](const Json& args, LoadContext& ctx) -> BoundCall {
            std::tuple<typename ArgTraits<P>::Storage...> stored;
            if (!ReadArgs(args, stored, ctx, std::index_sequence_for<P...>{})) return {};
            // The decoded arguments are copied into the call, so it can run many times and does
            // not need the Json afterwards.
            return [invoke, stored](Object& target) {
                std::apply([&](const auto&... a) { invoke(target, a...); }, stored);
            };
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    // The separator is added only once there is text, so two parameters named float and int give
    // "float, int", and none gives an empty string.
    template <typename... P>
    static std::string JoinNames() {
        std::string out;
        ((out += (out.empty() ? "" : ", ") + std::string(Codec<typename ArgTraits<P>::Storage>::Name())),
         ...);
        return out;
    }

    // An element is read by index without a size check, so the list must hold at least as many
    // values as there are parameters. TypeInfo::Bind ensures this by comparing the arity first.
    // With no parameters the Json is not looked at, so a null is accepted.
    template <typename Tuple, size_t... I>
    static bool ReadArgs(const Json& args, Tuple& stored, LoadContext& ctx, std::index_sequence<I...>) {
        if constexpr (sizeof...(I) == 0) {
            return true;
        } else {
            if (!args.is_array()) return ctx.Fail("expected a list of arguments");
            bool ok = true;
            auto readOne = [&](auto index, auto& slot) {
                // After the first failure the remaining arguments are skipped, so the error and
                // its path stay those of the argument that failed.
                if (!ok) return;
                PathGuard guard(ctx, index.value);
                ok = Codec<std::remove_cvref_t<decltype(slot)>>::Read(args[index.value], slot, ctx);
            };
            (readOne(std::integral_constant<size_t, I>{}, std::get<I>(stored)), ...);
            return ok;
        }
    }

    TypeInfo& info_;
};

// The name and the C++ type must both be new to the registry, or Add stops the program.
template <typename T>
bool RegisterComponentType(const char* name) {
    TypeInfo& info = TypeRegistry::Instance().Add(TypeInfo::Kind::Component, name, typeid(T));
    info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    // The new object takes the old one's address with all members back at their initial values.
    // The component must be exactly a T, not a type derived from it, since only a T is constructed
    // in its place.
    info.remakeComponent = [](Component& c) {
        T& old = static_cast<T&>(c);
        old.~T();
        ::new (static_cast<void*>(&old)) T();
    };
    // A dynamic cast also accepts objects of types derived from T.
    info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    TypeBuilder<T> builder(info);
    // Added before Describe runs, so each component type offers this operation without naming it.
    builder.Operation("SetEnabled", &Component::SetEnabled);
    T::Describe(builder);
    return true;
}

// Records live inside other types' fields, so no factory is set here.
template <typename T>
bool RegisterRecordType(const char* name) {
    TypeInfo& info = TypeRegistry::Instance().Add(TypeInfo::Kind::Record, name, typeid(T));
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    return true;
}

// An asset read from its fields; `load` replaces that for assets made otherwise.
template <typename T>
bool RegisterAssetType(const char* name) {
    TypeInfo& info = TypeRegistry::Instance().Add(TypeInfo::Kind::Asset, name, typeid(T));
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    // Tested after Describe because Describe can set its own loader through Info().
    if (!info.loadAsset) {
        // Capturing the entry by reference works because the registry keeps it at a fixed address.
        // The "type" key is skipped because it is not a field, and a failed read drops the partly
        // filled asset.
        info.loadAsset = [&info](const Json& document, LoadContext& ctx) -> std::shared_ptr<const void> {
            auto asset = std::make_shared<T>();
            if (!info.ReadFields(asset.get(), document, ctx, {"type"})) return nullptr;
            return asset;
        };
    }
    return true;
}

}  // namespace ff

// Two steps are needed because ## does not expand its operands. The outer macro expands
// __COUNTER__ first, giving ffRegistered7 for a count of 7 instead of ffRegistered__COUNTER__.
#define FF_REGISTRATION_NAME2(a, b) a##b
#define FF_REGISTRATION_NAME(a, b) FF_REGISTRATION_NAME2(a, b)
// The scene data name is the argument as spelled, including any namespace written in it. Use this
// in one source file per type: in a header included by two, the static would exist twice and the
// second registration would abort.
#define FF_REGISTER_COMPONENT(Type)                                                      \
    [[maybe_unused]] static const bool FF_REGISTRATION_NAME(ffRegistered, __COUNTER__) = \
        ::ff::RegisterComponentType<Type>(#Type);
#define FF_REGISTER_RECORD(Type)                                                         \
    [[maybe_unused]] static const bool FF_REGISTRATION_NAME(ffRegistered, __COUNTER__) = \
        ::ff::RegisterRecordType<Type>(#Type);
#define FF_REGISTER_ASSET(Type)                                                          \
    [[maybe_unused]] static const bool FF_REGISTRATION_NAME(ffRegistered, __COUNTER__) = \
        ::ff::RegisterAssetType<Type>(#Type);
