#pragma once
// State of one load (a scene, a template copy or an asset): the file, the
// JSON path being read, the ids of objects for references, and the first
// error. Every reader reports through Fail() and stops.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Json.hpp"

namespace ff {

class World;
class SceneObject;
class AssetDatabase;

// Ids of objects visible to references while some JSON is read.
struct IdScope {
    std::map<std::string, SceneObject*, std::less<>> ids;
};

class LoadContext {
  public:
    LoadContext(World* world, AssetDatabase* assets, std::string file)
        : world_(world), assets_(assets), file_(std::move(file)) {}

    World* GetWorld() const { return world_; }
    AssetDatabase* Assets() const { return assets_; }
    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }

    // JSON path of the value being read, as "/objects/2/components/0/speed".
    void Push(std::string_view key) { path_.emplace_back(key); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }
    std::string Path() const;
    std::vector<std::string> SavePath() const { return path_; }
    void RestorePath(std::vector<std::string> path) { path_ = std::move(path); }

    // Records the first error ("file: /path: message") and returns false.
    bool Fail(std::string_view message);
    // Takes a complete message from a scratch context.
    bool AdoptError(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    IdScope* Scope() const { return scope_; }
    void SetScope(IdScope* scope) { scope_ = scope; }
    SceneObject* FindId(std::string_view id) const;

  private:
    World* world_;
    AssetDatabase* assets_;
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
    IdScope* scope_ = nullptr;
};

// Pushes a path element for the lifetime of the guard.
class PathGuard {
  public:
    template <typename Key>
    PathGuard(LoadContext& ctx, Key key) : ctx_(ctx) {
        ctx_.Push(key);
    }
    ~PathGuard() { ctx_.Pop(); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

  private:
    LoadContext& ctx_;
};

}  // namespace ff
