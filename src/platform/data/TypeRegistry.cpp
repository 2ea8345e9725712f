/*
 * Stores the registered types under their name and their C++ type, and carries out the reading,
 * writing, hashing and operation binding that a TypeInfo describes. The name index owns the
 * entries and the type index points to them, so Add fills both together. Reading and binding
 * report problems through the LoadContext, while a registration clash ends the program.
 */
#include "platform/data/TypeRegistry.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/core/StateHasher.hpp"
#include "platform/data/LoadContext.hpp"

namespace ff {

namespace {
// Registration runs before main, where there is no log and nobody to return
// an error to; a clash is a bug in the program, so it stops at once.
[[noreturn]] void RejectRegistration(const std::string& message) {
    std::fprintf(stderr, "type registry: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}
}  // namespace

// Created on the first call, so registrations in other source files can run in any order before
// main.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo::Kind kind, std::string name, std::type_index type) {
    // Replacing an entry would leave the other index pointing at a freed one.
    if (Find(name))
        RejectRegistration("two types are registered as \"" + name + "\"; scene data names each type once");
    if (const TypeInfo* same = Find(type))
        RejectRegistration("\"" + name + "\" is the type already registered as \"" + same->name + "\"");
    auto info = std::make_unique<TypeInfo>();
    info->kind = kind;
    info->name = name;
    info->type = type;
    // The entry is held by pointer, so this reference stays valid when later additions change the
    // maps.
    TypeInfo& ref = *info;
    byType_[type] = &ref;
    byName_[std::move(name)] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The result is sorted by name, following the map's order, not the order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_)
        out.push_back(info.get());
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

bool TypeInfo::HasOperation(std::string_view operationName) const {
    for (const OperationInfo& op : operations)
        if (op.name == operationName) return true;
    return false;
}

// The first overload with the right number of arguments that can decode them wins. Anything but an
// array counts as zero arguments. If only Punch(float) exists and two values are given, sameArity
// stays 0 and the message lists Punch(float) as the available form.
BoundCall TypeInfo::Bind(std::string_view operationName, const Json& args, LoadContext& ctx) const {
    const size_t given = args.is_array() ? args.size() : 0;
    std::string forms;
    std::string lastError;
    int sameArity = 0;
    for (const OperationInfo& op : operations) {
        if (op.name != operationName) continue;
        forms += (forms.empty() ? "" : ", ") + op.signature;
        if (op.arity != given) continue;
        ++sameArity;
        // Each overload reads on a scratch context, so a mismatch can fall through.
        LoadContext trial(ctx.GetWorld(), ctx.Assets(), ctx.File());
        // The trial gets the caller's path and scope, so its errors name the same place and ids
        // are looked up in the same scope.
        trial.RestorePath(ctx.SavePath());
        trial.SetScope(ctx.Scope());
        if (BoundCall call = op.bind(args, trial)) return call;
        lastError = trial.Error();
    }
    if (forms.empty()) {
        ctx.Fail(name + " has no operation \"" + std::string(operationName) + "\"");
    } else if (sameArity == 1) {
        ctx.AdoptError(lastError);  // the only candidate's message says what was wrong
    } else {
        ctx.Fail("no form of " + name + "." + std::string(operationName) + " takes these " +
                 std::to_string(given) + " argument(s); it has " + forms);
    }
    return {};
}

// Stops at the first bad key, with the fields read before it already changed, so the caller should
// discard the owner on false. Fields that desc does not mention keep their values.
bool TypeInfo::ReadFields(void* owner, const Json& desc, LoadContext& ctx,
                          std::initializer_list<std::string_view> skip) const {
    if (!desc.is_object())
        return ctx.Fail("expected an object of " + name + " fields, got " + JsonKind(desc));
    for (const auto& [key, value] : desc.items()) {
        bool isSkipped = false;
        for (std::string_view s : skip)
            isSkipped = isSkipped || key == s;
        if (isSkipped) continue;
        const FieldInfo* field = FindField(key);
        if (!field) {
            PathGuard guard(ctx, key);
            return ctx.Fail(name + " has no field \"" + key + "\"");
        }
        PathGuard guard(ctx, key);
        if (!field->read(owner, value, ctx)) return false;
    }
    return true;
}

Json TypeInfo::WriteFields(const void* owner) const {
    Json out = Json::object();
    for (const FieldInfo& f : fields)
        out[f.name] = f.write(owner);
    return out;
}

// Only values are added, not field names, so two hashes are comparable only if the fields were
// registered in the same order.
void TypeInfo::HashFields(const void* owner, StateHasher& hash) const {
    for (const FieldInfo& f : fields) {
        if (f.hash) f.hash(owner, hash);
    }
}

}  // namespace ff
