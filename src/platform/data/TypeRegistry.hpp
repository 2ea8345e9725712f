#pragma once
// The registry of every type scene data can name: components (with a
// factory, fields and the public operations a BoundEvent may call), records
// (plain structs inside fields) and assets (read-only shared data loaded by
// key). Each type describes itself once, beside its code:
//
//   void ShpereFist::Describe(TypeBuilder<ShpereFist>& type) {
//       type.Field("returnSpeed", &ShpereFist::returnSpeed);
//       type.Operation("Punch", &ShpereFist::Punch);
//   }
//   FF_REGISTER_COMPONENT(ShpereFist)

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/data/Json.hpp"
#include "platform/scene/Object.hpp"

namespace ff {

class Component;
class LoadContext;
class ObjectRemap;
class StateHasher;

struct FieldInfo {
    std::string name;
    std::string typeName;
    Function<bool(void* owner, const Json& value, LoadContext& ctx)> read;
    Function<Json(const void* owner)> write;
    // From a pristine template copy into a reused one (none for read-only state).
    Function<bool(void* to, const void* from, const ObjectRemap& remap)> copy;
    // Adds the value to a state hash; empty for kinds a hash leaves out
    // (references, assets, events, records).
    Function<void(const void* owner, StateHasher& hash)> hash;
};

// A call bound with its fixed arguments, ready to run on a target.
using BoundCall = Function<void(Object& target)>;

struct OperationInfo {
    std::string name;
    std::string signature;  // "Punch(float)"
    size_t arity = 0;
    // Decodes the fixed arguments; an empty call (with ctx failed) if they do not fit.
    Function<BoundCall(const Json& args, LoadContext& ctx)> bind;
};

struct TypeInfo {
    enum class Kind { Component, Record, Asset };
    Kind kind = Kind::Component;
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    Function<std::unique_ptr<Component>()> createComponent;
    // Components: ends the one given and constructs a fresh one of this type in its place.
    Function<void(Component& component)> remakeComponent;
    Function<bool(const Object&)> isInstance;
    // Assets: builds one from its JSON document.
    Function<std::shared_ptr<const void>(const Json& document, LoadContext& ctx)> loadAsset;
    // Assets made from their own document alone (no other assets, no world):
    // every database shares the one made from a file's content.
    bool selfContained = false;
    // Components: a check of the whole component once every field of it is read
    // (template overrides included); returns what is wrong, or an empty text.
    Function<std::string(const void* owner)> validate;

    const FieldInfo* FindField(std::string_view fieldName) const;
    bool HasOperation(std::string_view operationName) const;
    // Binds `operationName` with `args`, trying overloads in registration order.
    BoundCall Bind(std::string_view operationName, const Json& args, LoadContext& ctx) const;
    // Reads every key of `desc` into `owner` (keys in `skip` are the loader's own).
    bool ReadFields(void* owner, const Json& desc, LoadContext& ctx,
                    std::initializer_list<std::string_view> skip = {}) const;
    Json WriteFields(const void* owner) const;
    // Copies every field that has a copy; false when one cannot be carried over.
    bool CopyFields(void* to, const void* from, const ObjectRemap& remap) const;
    // Every field that has a hash, in registration order.
    void HashFields(const void* owner, StateHasher& hash) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& Instance();

    // A name or a C++ type registered twice stops the program with a message.
    TypeInfo& Add(TypeInfo::Kind kind, std::string name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> All() const;

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

template <typename T>
class TypeBuilder;

}  // namespace ff

#include "platform/data/TypeBuilder.hpp"
