#pragma once
// A reference to a Node (the placement of some SceneObject) that knows
// whether its object still exists.

#include "platform/scene/Ref.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(Node* node) : object_(node ? &node->GetObject() : nullptr) {}
    NodeRef(Node& node) : object_(&node.GetObject()) {}

    Node* Get() const {
        SceneObject* o = object_.Get();
        return o ? &o->GetNode() : nullptr;
    }
    Node* operator->() const { return &object_->GetNode(); }  // checked like a Ref in debug builds
    Node& operator*() const { return object_->GetNode(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return object_.IsSet(); }
    SceneObject* Object() const { return object_.Get(); }
    bool operator==(const NodeRef& o) const { return object_ == o.object_; }

  private:
    Ref<SceneObject> object_;
};

}  // namespace ff
