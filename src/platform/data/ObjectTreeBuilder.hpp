#pragma once
// Builds detached SceneObject trees from JSON object descriptions, in two passes:
// first every object and component (and the ids references use), then every
// component's fields, so a field may refer to any object of the file. Nothing
// is attached to the world here; on any error the caller drops the result.
//
// An object description:
//   { "name": "Player", "id": "player", "tag": "Player", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 180, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Body", "enabled": true, ...fields } ],
//     "children": [ ...object descriptions ] }
// or a copy of a template with changes:
//   { "template": "templates/Fighter", "id": "enemy", "name": "Enemy", "position": [...],
//     "overrides": { "rightFist:ShpereFist": { "dmgMultiplier": 2 }, "rightFist": { "tag": "EnemyFist" } } }
// (an "innerId" key without a component type changes that object's name or tag)
// Ids inside a template copy are seen from outside as "<copy id>.<inner id>".

#include <memory>
#include <vector>

#include "platform/data/LoadContext.hpp"
#include "platform/scene/Template.hpp"

namespace ff {

class SceneObject;
class Component;
struct TypeInfo;

class ObjectTreeBuilder {
  public:
    explicit ObjectTreeBuilder(LoadContext& ctx) : ctx_(ctx) {}

    // Pass one for one object description (with its subtree) in `scope`.
    std::unique_ptr<SceneObject> Create(const Json& desc, IdScope& scope);
    // Pass two: the fields of every component created so far.
    bool ReadFields();

  private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const Json* desc;
        IdScope* scope;
        std::string file;
        std::vector<std::string> path;
    };

    bool ReadPlacement(const Json& desc, SceneObject& object);
    std::unique_ptr<SceneObject> CreateFromTemplate(const Json& desc, IdScope& scope);
    bool AddComponents(const Json& desc, SceneObject& object, IdScope& scope);
    bool AddChildren(const Json& desc, SceneObject& object, IdScope& scope);
    bool ApplyOverrides(const Json& overrides, IdScope& inner, IdScope& outer);
    bool RegisterId(const Json& desc, SceneObject& object, IdScope& scope);
    // The whole-component checks of the types that have one, after every field is read.
    bool Validate();

    LoadContext& ctx_;
    std::vector<PendingFields> pending_;
    std::vector<std::unique_ptr<IdScope>> templateScopes_;
    std::vector<TemplateRef> templates_;  // what pending_ points into
};

}  // namespace ff
