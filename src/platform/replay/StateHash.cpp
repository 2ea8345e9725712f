/*
 * Feeds a world's state into one hasher: first clocks, random draws, screen and scene name, then
 * the objects, then the stored values. Hashes compare only between runs that add the same things
 * in the same order, so changing that list can make earlier recordings mismatch.
 */
#include "platform/replay/StateHash.hpp"

#include <typeindex>

#include "platform/core/StateHasher.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {

void HashObject(const SceneObject& object, StateHasher& hash) {
    hash.Add(object.name);
    hash.Add(object.tag);
    hash.Add(object.ActiveSelf());
    hash.Add(object.ActiveInHierarchy());
    hash.Add(object.IsDestroyRequested());
    const Node& node = object.GetNode();
    hash.Add(node.LocalPosition());
    hash.Add(node.LocalRotation());
    hash.Add(node.LocalScale());
    // The counts help tell apart trees whose objects carry the same values but are nested
    // differently.
    hash.Add(static_cast<uint64_t>(object.Children().size()));
    hash.Add(static_cast<uint64_t>(object.Components().size()));
    for (const auto& owned : object.Components()) {
        const Component& component = *owned;
        hash.Add(component.IsEnabled());
        const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(component)));
        // A component of an unregistered type adds only its enabled flag; differences inside it go
        // unseen.
        if (!type) continue;
        hash.Add(type->name);
        type->HashFields(&component, hash);
    }
}

}  // namespace

uint64_t HashWorldState(World& world) {
    StateHasher hash;
    const Time& time = world.GetTime();
    hash.Add(time.FrameCount());
    hash.Add(time.Now());
    hash.Add(time.RealNow());
    hash.Add(time.TimeScale());
    hash.Add(world.GetRandom().Draws());
    hash.Add(world.GetScreen().width);
    hash.Add(world.GetScreen().height);
    hash.Add(world.ActiveSceneName());
    world.ForEachObject([&hash](SceneObject& o) { HashObject(o, hash); });
    world.GetStore().ForEachValue([&hash](std::string_view key, int32_t value) {
        hash.Add(key);
        hash.Add(value);
    });
    return hash.Value();
}

}  // namespace ff
