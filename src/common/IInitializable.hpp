#pragma once
// Told which enemy has just become the current one; each implementer looks
// up on it what it needs.

namespace ff {

class SceneObject;

class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize(SceneObject& obj) = 0;
};

}  // namespace ff
