#pragma once
// Component: a piece of behaviour or data attached to a SceneObject. The
// world calls it at fixed moments of its life and of every frame; the
// callbacks carry the names the game's rules use.

#include <array>
#include <cstdint>

#include "platform/core/Vec3.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/sequence/Sequence.hpp"

namespace ff {

class SceneObject;
class Node;
class World;
class Log;
class Random;
class Time;
template <typename T>
class TypeBuilder;  // scene data describes component types through it

// What the collision-begin callback tells about the other side.
struct Collision {
    static constexpr int kMaxPoints = 4;
    SceneObject* other = nullptr;
    std::array<Vec3, kMaxPoints> points{};
    int pointCount = 0;
    Vec3 FirstPoint() const { return pointCount > 0 ? points[0] : Vec3{}; }
};

// Per-frame callbacks a component still wants.
enum CallbackBits : uint8_t {
    kEveryFrame = 1 << 0,
    kEveryPhysicsStep = 1 << 1,
    kAfterFrame = 1 << 2,
    kAnimate = 1 << 3,
    kAllCallbacks = kEveryFrame | kEveryPhysicsStep | kAfterFrame | kAnimate,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    SceneObject& GetObject() const { return *object_; }
    Node& GetNode() const;
    World& GetWorld() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy and not being destroyed.
    bool IsActiveAndEnabled() const;

  protected:
    // --- Lifecycle, in the words of the game's rules ---------------------
    // Once, when the object is first active (at load, spawn or activation).
    virtual void WhenCreated() {}
    // Each time the component and its object both become enabled and active.
    virtual void WhenActive() {}
    // Once, in the frame after it first became active, before its first frame.
    virtual void BeforeFirstFrame() {}
    // The defaults of the per-frame callbacks tell the world that this type
    // does not use them, so it stops calling them.
    virtual void EveryFrame() { callbacks_ &= ~kEveryFrame; }
    virtual void EveryPhysicsStep() { callbacks_ &= ~kEveryPhysicsStep; }
    virtual void AfterFrame() { callbacks_ &= ~kAfterFrame; }
    virtual void WhenCollisionBegins(const Collision&) {}
    virtual void WhenTriggerEntered(SceneObject& /*other*/) {}
    virtual void WhenInactive() {}
    // Once, when the object is destroyed (only if it was ever created).
    virtual void WhenDestroyed() {}
    // Engine components that follow the frame's routines (animation).
    virtual void Animate() { callbacks_ &= ~kAnimate; }

    // --- Routines -------------------------------------------------------
    SequenceHandle StartSequence(const Sequence& started) { return started.GetHandle(); }
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    // --- Shortcuts to the world's services ------------------------------
    const Time& GetTime() const;
    float FrameTime() const;
    float PhysicsStepTime() const;
    Log& GetLog() const;
    Random& GetRandom() const;

  private:
    friend class World;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // WhenCreated ran
    bool live_ = false;     // WhenActive ran and WhenInactive did not since
    bool started_ = false;  // BeforeFirstFrame ran
    bool queuedForStart_ = false;
    bool dying_ = false;  // its object is being torn down
    uint8_t callbacks_ = kAllCallbacks;
};

}  // namespace ff
