#pragma once
// The registry of the game's scenes by name. A scene is built by a function
// into a staged set of detached roots; the world swaps it in only when the
// whole build succeeded, so a bad scene never half-loads. Names are looked
// up here only; a name never becomes a file path.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

class SceneObject;
class World;

struct StagedScene {
    std::vector<std::unique_ptr<SceneObject>> roots;
    // Scene-wide settings applied to the world when the scene goes live.
    std::vector<std::function<void(World&)>> settings;
};

using SceneBuilder = std::function<bool(World& world, StagedScene& staged, std::string& error)>;

class SceneCatalog {
  public:
    void Register(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }
    const SceneBuilder* Find(std::string_view name) const {
        const auto it = scenes_.find(name);
        return it == scenes_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
};

// Completion flag of a scene load requested in the background.
struct SceneLoadRequest {
    std::string name;
    bool done = false;
    bool failed = false;
};

}  // namespace ff
