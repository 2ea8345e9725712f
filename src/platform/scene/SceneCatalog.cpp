/*
 * Lists the registered scene names in map order and builds detached objects from code templates.
 */
#include "platform/scene/SceneCatalog.hpp"

#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Template.hpp"
#include "platform/scene/World.hpp"

namespace ff {

std::vector<std::string> SceneCatalog::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_)
        names.push_back(name);
    return names;
}

std::unique_ptr<SceneObject> CodeTemplate::Build(World& world, std::string&) const {
    auto object = world.CreateDetached(name_);
    // Calling an empty std::function throws, so a template without one yields a bare object.
    if (fill_) fill_(*object);
    return object;
}

}  // namespace ff
