#include "platform/scene/SpawnPool.hpp"

#include <algorithm>

#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"

namespace ff {

namespace {
size_t CountPairs(const SceneObject& object) {
    size_t n = 1 + object.Components().size();
    for (const auto& child : object.Children())
        n += CountPairs(*child);
    return n;
}
}  // namespace

SpawnPool::SpawnPool(const Template& pattern, std::unique_ptr<SceneObject> pristine)
    : pattern_(&pattern), owner_(pattern.weak_from_this()), pristine_(std::move(pristine)) {
    remap_.Reserve(CountPairs(*pristine_));
}

std::unique_ptr<SceneObject> SpawnPool::Claim(std::unique_ptr<SceneObject> copy) {
    copy->pool_ = this;
    ++out_;
    return copy;
}

std::unique_ptr<SceneObject> SpawnPool::Take(World& world, std::string& error) {
    if (!ready_.empty()) {
        std::unique_ptr<SceneObject> copy = std::move(ready_.back());
        ready_.pop_back();
        return Claim(std::move(copy));
    }
    std::unique_ptr<SceneObject> copy = pattern_->Build(world, error);
    if (!copy) return nullptr;
    // Room for every copy to come back, taken now while this frame allocates anyway.
    ready_.reserve(static_cast<size_t>(out_) + 1);
    return Claim(std::move(copy));
}

void SpawnPool::Return(std::unique_ptr<SceneObject> copy) {
    --out_;
    copy->pool_ = nullptr;
    copy->parent_ = nullptr;
    if (owner_.expired() || !copy->SameShapeAs(*pristine_) || !pattern_->ResetCopy(*copy, *pristine_, remap_))
        return;
    ready_.push_back(std::move(copy));
}

void SpawnPool::Fill(World& world) {
    if (owner_.expired()) return;
    const size_t wanted = static_cast<size_t>(std::max(floor_, reserved_));
    std::string error;
    ready_.reserve(std::max(wanted, ready_.size() + static_cast<size_t>(out_)));
    while (ready_.size() + static_cast<size_t>(out_) < wanted) {
        std::unique_ptr<SceneObject> copy = pattern_->Build(world, error);
        if (!copy) break;  // the template built once already; the spawn will report it
        ready_.push_back(std::move(copy));
    }
    // Their bodies too, so the first spawns of a fight build no physics either.
    world.GetPhysics().ReserveBodies(*pristine_, ready_.size());
}

}  // namespace ff
