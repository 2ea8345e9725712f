#pragma once
// SceneObject: a named, tagged object of a scene with its Node, its
// components and its children. It owns its components and its children.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Node.hpp"

namespace ff {

class World;
class SpawnPool;

// A component as T, or nullptr. For a final T the exact type test does it,
// far cheaper than dynamic_cast's walk through the class tree.
template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

class SceneObject final : public Object {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag;

    World& GetWorld() const { return *world_; }
    Node& GetNode() { return node_; }
    const Node& GetNode() const { return node_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, and part of the world's scene.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyRequested() const { return destroyRequested_; }
    bool IsInWorld() const { return attached_; }

    // Takes a (detached) child; in the world it is registered and activated.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    // Moves this object under `newParent` (nullptr: a root of the scene).
    void SetParent(SceneObject* newParent, bool keepWorldPosition = true);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::unique_ptr<Component>(std::move(component)));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    // First component of the type on this object (enabled or not).
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    // On this object, else on the first active descendant that has one.
    template <typename T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (child->ActiveSelf())
                if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Every one on this object and its active descendants, in tree order.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (const auto& child : children_)
            if (child->ActiveSelf()) child->GetComponentsInChildren(out);
    }
    // Visits what GetComponentsInChildren collects, in its order, with no list.
    template <typename T, typename F>
    void VisitComponentsInChildren(F&& visit) const {
        for (const auto& c : components_)
            if (T* t = ComponentAs<T>(c.get())) visit(*t);
        for (const auto& child : children_)
            if (child->ActiveSelf()) child->VisitComponentsInChildren<T>(visit);
    }
    // Room for `count` more children, taken now (by components that put
    // spawned copies under their object, so a fight frame allocates nothing).
    void ReserveChildren(size_t count) { children_.reserve(children_.size() + count); }
    // Visits this object and every descendant (active or not), parents first.
    template <typename F>
    void ForEachInTree(F&& visit) {
        visit(*this);
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->ForEachInTree(visit);
    }

    // Path of names from the root, for messages.
    std::string Path() const;

    // Same children and components (by type), all the way down.
    bool SameShapeAs(const SceneObject& other) const;
    // Makes this detached tree, of the same shape as `pristine`, what
    // `pristine` is: names, tags, active flags, placements and new handles
    // from it, each component made anew in place by `remake(component)` and
    // enabled as its pristine counterpart. Fields are the caller's to copy.
    template <typename Remake>
    void RestoreFrom(const SceneObject& pristine, Remake&& remake) {
        name = pristine.name;
        tag = pristine.tag;
        activeSelf_ = pristine.activeSelf_;
        activeInHierarchy_ = false;
        attached_ = false;
        destroyRequested_ = false;
        node_.RestoreFrom(pristine.node_);
        RenewHandle();
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            remake(c);
            c.object_ = this;
            c.enabled_ = pristine.components_[i]->enabled_;
        }
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->RestoreFrom(*pristine.children_[i], remake);
    }

    // The world's pool this object (a spawned copy's root) goes back to when destroyed.
    SpawnPool* Pool() const { return pool_; }

  private:
    friend class World;
    friend class SpawnPool;

    void RefreshActiveInHierarchy(std::vector<SceneObject*>& changed);

    World* world_;
    Node node_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool attached_ = false;
    bool destroyRequested_ = false;
    SpawnPool* pool_ = nullptr;
};

}  // namespace ff
