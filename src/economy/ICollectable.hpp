#pragma once
// Something the player picks up by touching it with its collecting volume.

namespace ff {

class SceneObject;

class ICollectable {
  public:
    virtual ~ICollectable() = default;
    // obj: the collector, the player's object (its health, its fists below it).
    virtual void Collect(SceneObject& obj) = 0;
};

}  // namespace ff
