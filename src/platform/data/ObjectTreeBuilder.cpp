/*
 * Builds object trees from JSON in two passes. Create makes the objects and components, records
 * ids and queues each component's JSON in `pending_`; ReadFields then fills the fields, when ids
 * from the whole tree are known, and validates the results. Queue entries hold pointers to the
 * JSON, the components and the id scopes, so these must stay alive between the passes. The shared
 * load context carries the file and path for errors, and is switched whenever reading moves into a
 * template or to a queued entry.
 */
#include "platform/data/ObjectTreeBuilder.hpp"

#include "platform/data/Codecs.hpp"
#include "platform/data/JsonTemplate.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {

// Rejects unlisted keys, so a misspelling such as "postion" is reported at its own path instead of
// being ignored.
bool CheckKeys(const Json& desc, LoadContext& ctx, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : desc.items()) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || key == a;
        if (!known) {
            PathGuard guard(ctx, key);
            return ctx.Fail("an object has no key \"" + key + "\"");
        }
    }
    return true;
}

// A missing key counts as success and leaves `out` alone, so callers put the default there first.
template <typename T>
bool ReadOptional(const Json& desc, const char* key, T& out, LoadContext& ctx) {
    if (!desc.contains(key)) return true;
    PathGuard guard(ctx, key);
    return Codec<T>::Read(desc[key], out, ctx);
}

}  // namespace

// Returns nullptr with the error in the context. The partly built object is then destroyed while
// `pending_` may still point at its components, so ReadFields must not follow a failed Create.
std::unique_ptr<SceneObject> ObjectTreeBuilder::Create(const Json& desc, IdScope& scope) {
    if (!desc.is_object()) {
        ctx_.Fail(std::string("expected an object, got ") + JsonKind(desc));
        return nullptr;
    }
    if (desc.contains("template")) return CreateFromTemplate(desc, scope);
    if (!CheckKeys(
            desc, ctx_,
            {"name", "id", "tag", "active", "position", "rotation", "scale", "components", "children"}))
        return nullptr;
    std::string name = "Object";
    if (!ReadOptional(desc, "name", name, ctx_)) return nullptr;
    auto object = ctx_.GetWorld()->CreateDetached(name);
    bool active = true;
    if (!ReadOptional(desc, "tag", object->tag, ctx_) || !ReadOptional(desc, "active", active, ctx_) ||
        !ReadPlacement(desc, *object) || !RegisterId(desc, *object, scope) ||
        !AddComponents(desc, *object, scope) || !AddChildren(desc, *object, scope))
        return nullptr;
    // Applied last, once components and children are attached.
    object->SetActive(active);
    return object;
}

// Starts from the node's present values, so a template copy described with just "scale" keeps the
// template's position and rotation. Nothing is set until all three have been read.
bool ObjectTreeBuilder::ReadPlacement(const Json& desc, SceneObject& object) {
    Node& node = object.GetNode();
    Vec3 position = node.LocalPosition();
    Quat rotation = node.LocalRotation();
    Vec3 scale = node.LocalScale();
    if (!ReadOptional(desc, "position", position, ctx_) || !ReadOptional(desc, "rotation", rotation, ctx_) ||
        !ReadOptional(desc, "scale", scale, ctx_))
        return false;
    node.SetLocalPosition(position);
    node.SetLocalRotation(rotation);
    node.SetLocalScale(scale);
    return true;
}

bool ObjectTreeBuilder::RegisterId(const Json& desc, SceneObject& object, IdScope& scope) {
    if (!desc.contains("id")) return true;
    PathGuard guard(ctx_, "id");
    const Json& id = desc["id"];
    // The separators are reserved: '.' joins a copy's id to the ids inside it, and ':' parts an id
    // from a type name in overrides.
    if (!id.is_string() || id.get<std::string>().empty() ||
        id.get<std::string>().find_first_of(".:# ") != std::string::npos)
        return ctx_.Fail("expected an id: a non-empty string without '.', ':', '#' or spaces");
    // Uniqueness holds per scope, so two copies of one template can both contain the same inner
    // id.
    if (scope.ids.contains(id.get<std::string>()))
        return ctx_.Fail("the id \"" + id.get<std::string>() + "\" is used twice");
    scope.ids[id.get<std::string>()] = &object;
    return true;
}

bool ObjectTreeBuilder::AddComponents(const Json& desc, SceneObject& object, IdScope& scope) {
    if (!desc.contains("components")) return true;
    PathGuard guard(ctx_, "components");
    const Json& list = desc["components"];
    if (!list.is_array())
        return ctx_.Fail(std::string("expected a list of components, got ") + JsonKind(list));
    for (size_t i = 0; i < list.size(); ++i) {
        PathGuard item(ctx_, i);
        const Json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return ctx_.Fail("expected a component {\"type\": \"Name\", ...fields}");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type || type->kind != TypeInfo::Kind::Component) {
            PathGuard typeGuard(ctx_, "type");
            return ctx_.Fail("unknown component type \"" + typeName + "\"");
        }
        bool enabled = true;
        if (!ReadOptional(c, "enabled", enabled, ctx_)) return false;
        std::unique_ptr<Component> component = type->createComponent();
        component->SetEnabled(enabled);
        Component& added = object.AddComponent(std::move(component));
        // Fields wait for the second pass because they may refer to objects that come later in the
        // JSON. File and path are saved by value, as the context will have moved on by then.
        pending_.push_back({&added, type, &c, &scope, ctx_.File(), ctx_.SavePath()});
    }
    return true;
}

bool ObjectTreeBuilder::AddChildren(const Json& desc, SceneObject& object, IdScope& scope) {
    if (!desc.contains("children")) return true;
    PathGuard guard(ctx_, "children");
    const Json& list = desc["children"];
    if (!list.is_array()) return ctx_.Fail(std::string("expected a list of objects, got ") + JsonKind(list));
    for (size_t i = 0; i < list.size(); ++i) {
        PathGuard item(ctx_, i);
        // The child's own subtree is complete before it is attached, and its ids go into the same
        // scope as its parent's.
        auto child = Create(list[i], scope);
        if (!child) return false;
        object.AddChild(std::move(child));
    }
    return true;
}

// Builds the template's object first, then applies the keys of `desc` on top, so what the using
// file writes wins over the template.
std::unique_ptr<SceneObject> ObjectTreeBuilder::CreateFromTemplate(const Json& desc, IdScope& outer) {
    if (!CheckKeys(desc, ctx_,
                   {"template", "name", "id", "tag", "active", "position", "rotation", "scale", "components",
                    "children", "overrides"}))
        return nullptr;
    TemplateRef pattern;
    if (!ReadOptional(desc, "template", pattern, ctx_)) return nullptr;
    const auto* json = dynamic_cast<const JsonTemplate*>(pattern.get());
    if (!json) {
        ctx_.Fail("expected a template made from JSON");
        return nullptr;
    }
    // Pass two reads the fields of the copy from the template's JSON: an
    // inline template has no other owner, so the build keeps it until then.
    templates_.push_back(pattern);
    // The copy's own objects and references live in a scope of their own.
    templateScopes_.push_back(std::make_unique<IdScope>());
    // This reference survives nested templates: they may make the vector grow, but each scope has
    // its own heap allocation.
    IdScope& inner = *templateScopes_.back();
    const std::string file = ctx_.File();
    auto path = ctx_.SavePath();
    // While the template's JSON is read, errors must name the template's file and path. Both are
    // put back before the result is tested, so the caller's context is right even on failure.
    ctx_.SetFile(json->File());
    ctx_.RestorePath(json->ObjectPath());
    std::unique_ptr<SceneObject> root = Create(json->ObjectSpec(), inner);
    ctx_.SetFile(file);
    ctx_.RestorePath(std::move(path));
    if (!root) return nullptr;

    // Defaults to the template's own state, so leaving out "active" changes nothing.
    bool active = root->ActiveSelf();
    // Components and children added here use the outer scope: they can refer to the surrounding
    // file's objects, and the ids of added children are not visible to "overrides", which searches
    // `inner`.
    if (!ReadOptional(desc, "name", root->name, ctx_) || !ReadOptional(desc, "tag", root->tag, ctx_) ||
        !ReadOptional(desc, "active", active, ctx_) || !ReadPlacement(desc, *root) ||
        !RegisterId(desc, *root, outer) || !AddComponents(desc, *root, outer) ||
        !AddChildren(desc, *root, outer))
        return nullptr;
    root->SetActive(active);
    // Inner ids are published under the copy's id: "boss" with an inner "fist" gives "boss.fist",
    // and a further level gives "boss.arm.fist". Plain ids cannot contain '.', so these names do
    // not collide with them. A copy without an id keeps its inner ids private.
    if (desc.contains("id")) {
        const std::string prefix = desc["id"].get<std::string>() + ".";
        for (const auto& [id, object] : inner.ids)
            outer.ids[prefix + id] = object;
    }
    if (desc.contains("overrides")) {
        PathGuard guard(ctx_, "overrides");
        if (!ApplyOverrides(desc["overrides"], inner, outer)) return nullptr;
    }
    return root;
}

// A key is either an inner id or "id:Type". Name and tag changes take effect at once, while
// component fields are queued. Ids published by a nested copy work too: "arm.fist:Type" splits
// into "arm.fist" and "Type".
bool ObjectTreeBuilder::ApplyOverrides(const Json& overrides, IdScope& inner, IdScope& outer) {
    if (!overrides.is_object())
        return ctx_.Fail(std::string("expected an object of \"id:Type\" keys, got ") + JsonKind(overrides));
    for (const auto& [key, fields] : overrides.items()) {
        PathGuard guard(ctx_, key);
        const size_t colon = key.find(':');
        if (colon == std::string::npos) {
            // "innerId": {"name": ..., "tag": ...} changes the object itself (an opponent's fists).
            const auto it = inner.ids.find(key);
            if (it == inner.ids.end()) return ctx_.Fail("the template has no object with id \"" + key + "\"");
            if (!fields.is_object())
                return ctx_.Fail(std::string("expected {\"name\": ..., \"tag\": ...}, got ") +
                                 JsonKind(fields));
            if (!CheckKeys(fields, ctx_, {"name", "tag"}) ||
                !ReadOptional(fields, "name", it->second->name, ctx_) ||
                !ReadOptional(fields, "tag", it->second->tag, ctx_))
                return false;
            continue;
        }
        const std::string id = key.substr(0, colon);
        const std::string typeName = key.substr(colon + 1);
        const auto it = inner.ids.find(id);
        if (it == inner.ids.end()) return ctx_.Fail("the template has no object with id \"" + id + "\"");
        Component* c = codec::FindComponent(
            *it->second, nullptr, typeName, [](const Component&) { return true; }, ctx_);
        if (!c) return false;
        // The component now has a second entry, behind the one from the template, so its values
        // are read later and replace the earlier ones. The outer scope makes references in an
        // override resolve in the file that writes it.
        pending_.push_back(
            {c, TypeRegistry::Instance().Find(typeName), &fields, &outer, ctx_.File(), ctx_.SavePath()});
    }
    return true;
}

// Second pass, run after the whole tree has been created. Each entry restores the file, path and
// scope it was queued with, and the context is left at the last one used.
bool ObjectTreeBuilder::ReadFields() {
    for (const PendingFields& p : pending_) {
        ctx_.SetFile(p.file);
        ctx_.RestorePath(p.path);
        ctx_.SetScope(p.scope);
        if (!p.type->ReadFields(p.component, *p.desc, ctx_, {"type", "enabled"})) return false;
    }
    // Validation comes after the last read, so it sees final values, and before the clearing,
    // since it walks `pending_` itself.
    if (!Validate()) return false;
    pending_.clear();
    templates_.clear();
    return true;
}

bool ObjectTreeBuilder::Validate() {
    for (size_t i = 0; i < pending_.size(); ++i) {
        const PendingFields& p = pending_[i];
        if (!p.type->validate) continue;
        // A template copy with overrides lists its component again; check it once,
        // at its last entry, so a bad override is reported where it is written.
        bool later = false;
        // For entries A, B, A the first A is passed over, then B and the last A are checked.
        for (size_t j = i + 1; j < pending_.size() && !later; ++j)
            later = pending_[j].component == p.component;
        if (later) continue;
        const std::string problem = p.type->validate(p.component);
        // An empty string from the validator means there is no problem.
        if (problem.empty()) continue;
        ctx_.SetFile(p.file);
        ctx_.RestorePath(p.path);
        return ctx_.Fail(p.type->name + " on \"" + p.component->GetObject().Path() + "\": " + problem);
    }
    return true;
}

// Runs both passes with a fresh context and scope, so copies share no ids. The path starts at the
// object's place in its file, which makes errors read as positions in that file.
std::unique_ptr<SceneObject> JsonTemplate::Build(World& world, std::string& error) const {
    LoadContext ctx(&world, assets_, file_);
    ctx.RestorePath(objectPath_);
    IdScope scope;
    ObjectTreeBuilder builder(ctx);
    std::unique_ptr<SceneObject> root = builder.Create(object_, scope);
    // The short circuit matters: the second pass is skipped when creation failed.
    if (!root || !builder.ReadFields()) {
        error = ctx.Error();
        return nullptr;
    }
    return root;
}

namespace {
// Initialising this constant runs the registration during static initialisation; the value itself
// carries nothing.
[[maybe_unused]] const bool registeredTemplate = [] {
    TypeInfo& info = TypeRegistry::Instance().Add(TypeInfo::Kind::Asset, "Template", typeid(Template));
    info.loadAsset = [](const Json& document, LoadContext& ctx) -> std::shared_ptr<const void> {
        if (!document.is_object() || !document.contains("object") || !document["object"].is_object()) {
            ctx.Fail("expected a template {\"type\": \"Template\", \"object\": {...}}");
            return nullptr;
        }
        std::string name = ctx.File();
        if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        // "/assets/Fight.json" becomes "Fight"; a file called just ".json" keeps its name.
        if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
        // An inline template starts from the path where it was met, so its object may lie at
        // "/objects/2/template/object".
        std::vector<std::string> objectPath = ctx.SavePath();
        objectPath.emplace_back("object");
        auto pattern = std::make_shared<JsonTemplate>(name, ctx.File(), std::move(objectPath),
                                                      document["object"], ctx.Assets());
        // Build one copy now so a broken template fails the load, not a later spawn.
        if (World* world = ctx.GetWorld()) {
            // The trial copy is destroyed at once. A load without a world skips this check.
            std::string error;
            if (!pattern->Build(*world, error)) {
                // The message already holds file and path, which Fail would add a second time.
                ctx.AdoptError(error);
                return nullptr;
            }
        }
        return pattern;
    };
    return true;
}();
}  // namespace

}  // namespace ff
