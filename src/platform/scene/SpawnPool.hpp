#pragma once
// The copies one world keeps of one template, so that spawning in the middle
// of a fight takes a ready copy instead of building one (which allocates a
// few hundred times), and a destroyed copy comes back here instead of being
// freed. A copy comes back clean or not at all: it must still have the
// template's shape (no child or component lost or added), and the template
// resets it to exactly what Build makes — fields, names, flags, placements,
// components constructed anew, new handles, so nothing that pointed at the
// old copy finds the new one. Spawning a reused copy then runs its lifecycle
// like any spawn's ("when created", "when active" at once, "before its first
// frame" in the next frame).
//
// How many copies are kept ready: at least the template's own figure (its
// file's "pool"), and at least what the scene's spawners reserved since it
// loaded (loot reserves what it throws); the pool never gives back copies it
// made, so it also holds the most that were ever out at once.

#include <memory>
#include <vector>

#include "platform/scene/ObjectRemap.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Template.hpp"

namespace ff {

class World;

class SpawnPool {
  public:
    SpawnPool(const Template& pattern, std::unique_ptr<SceneObject> pristine);
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    bool Serves(const Template& pattern) const { return pattern_ == &pattern && !owner_.expired(); }
    // The template is gone and no copy is out: nothing will ask for this pool again.
    bool Abandoned() const { return owner_.expired() && out_ == 0; }

    // A copy to spawn: a ready one, or a new one (nullptr with `error` when Build fails).
    std::unique_ptr<SceneObject> Take(World& world, std::string& error);
    // A copy that was spawned from here and is now destroyed.
    void Return(std::unique_ptr<SceneObject> copy);
    // A copy that was spawned from here was freed instead (the world's end).
    void Forget() { --out_; }

    // Copies kept ready (the template's figure) and reserved (a scene's spawners).
    void KeepAtLeast(int count) { floor_ = std::max(floor_, count); }
    void Reserve(int count) { reserved_ += count; }
    void ForgetReservations() { reserved_ = 0; }
    // Builds copies until as many as wanted are ready or out.
    void Fill(World& world);

    size_t Ready() const { return ready_.size(); }
    int Out() const { return out_; }

  private:
    std::unique_ptr<SceneObject> Claim(std::unique_ptr<SceneObject> copy);

    const Template* pattern_;
    std::weak_ptr<const Template> owner_;
    std::unique_ptr<SceneObject> pristine_;  // built, never attached: what a reset copy becomes
    ObjectRemap remap_;                      // the pairs of one reset, with their room
    std::vector<std::unique_ptr<SceneObject>> ready_;
    int out_ = 0;
    int floor_ = 0;
    int reserved_ = 0;
};

}  // namespace ff
