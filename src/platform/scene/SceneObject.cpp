/*
 * Keeps a tree of owned scene objects consistent while it is filled, switched, moved and compared.
 * Adding or switching changes the object's own fields first and then tells the world if the object
 * is attached, so a detached tree can be filled without the world hearing of it.
 */
#include "platform/scene/SceneObject.hpp"

#include <algorithm>

#include "platform/scene/SpawnPool.hpp"
#include "platform/scene/World.hpp"

namespace ff {

SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), node_(*this) {}

SceneObject::~SceneObject() {
    // Return clears pool_ after counting the copy back in, so one copy is never subtracted twice.
    if (pool_) pool_->Forget();  // freed with a tree it was put under, not returned
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (attached_) world_->ActivationChanged(*this);
}

void SceneObject::RefreshActiveInHierarchy(std::vector<SceneObject*>& changed) {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool now = attached_ && activeSelf_ && parentActive;
    // An unchanged object ends the walk: when a parent goes off, a child already off by itself is
    // not listed, nor is its subtree. Parents land in the list before their children.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (const auto& child : children_)
        child->RefreshActiveInHierarchy(changed);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (attached_) world_->ComponentAdded(added);
    return added;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->node_.Moved();
    SceneObject& added = *child;
    children_.push_back(std::move(child));
    if (attached_) world_->ChildAdded(added);
    return added;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_ || newParent == this) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Vec3 worldPosition = node_.WorldPosition();
    const Quat worldRotation = node_.WorldRotation();

    // Holds ownership between the two lists; erasing the entry without it would free this object.
    std::unique_ptr<SceneObject> self;
    auto takeFrom = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_) {
        takeFrom(parent_->children_);
    } else {
        world_->ExtractRoot(*this, self);
    }
    // A detached root is in neither of the world's lists, so it stays as it was.
    if (!self) return;
    parent_ = newParent;
    node_.Moved();
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        world_->AdoptRoot(std::move(self));
    }
    // Must follow the change of parent. Without rotation or scale, an object at local x 1 under a
    // parent at x 5 stays at 6 as a root; with the flag off it lands at 1.
    if (keepWorldPosition) node_.SetWorldPositionAndRotation(worldPosition, worldRotation);
    if (attached_) world_->ActivationChanged(*this);
}

// Order counts, since RestoreFrom later pairs components and children by index.
bool SceneObject::SameShapeAs(const SceneObject& other) const {
    if (components_.size() != other.components_.size() || children_.size() != other.children_.size())
        return false;
    for (size_t i = 0; i < components_.size(); ++i) {
        const Component& mine = *components_[i];
        const Component& theirs = *other.components_[i];
        if (typeid(mine) != typeid(theirs)) return false;
    }
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->SameShapeAs(*other.children_[i])) return false;
    return true;
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

}  // namespace ff
