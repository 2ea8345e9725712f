#pragma once
// Read-only shared assets (configuration records, materials, sounds,
// animations, templates) loaded once by key from assets/<key>.json and
// shared by reference. A key is a relative name made of letters, digits,
// '_', '-' and '/': it can never leave the asset folder. Files are read
// through an AssetCache shared with other databases, which keeps their
// parsed documents and the assets made from a file alone (sound clips).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/AssetCache.hpp"
#include "platform/data/Json.hpp"

namespace ff {

struct TypeInfo;
class LoadContext;
class World;

class AssetDatabase {
  public:
    explicit AssetDatabase(std::string rootDirectory,
                           std::shared_ptr<AssetCache> cache = AssetCache::Shared())
        : root_(std::move(rootDirectory)), files_(std::move(cache)) {}

    const std::string& Root() const { return root_; }
    static bool IsValidKey(std::string_view key);

    // The asset of `key`, whose file must say "type": type.name. Errors go to `requester`.
    std::shared_ptr<const void> Load(std::string_view key, const TypeInfo& type, LoadContext& requester);
    template <typename T>
    std::shared_ptr<const T> Get(std::string_view key, World* world, std::string& error);

    // Reads and parses assets/<key>.json (comments allowed), or reuses the
    // parse of the same content. nullptr with `error` when it cannot.
    std::shared_ptr<AssetFile> ReadFile(std::string_view key, std::string& error) const;
    // Keys of the .json files directly inside a folder, sorted ("scenes" -> "scenes/Fight", ...).
    std::vector<std::string> KeysIn(std::string_view folder) const;
    static std::string FileOf(std::string_view key) { return "assets/" + std::string(key) + ".json"; }

    // The key a loaded asset came from ("" for inline assets).
    static std::string KeyOf(const void* asset);

  private:
    std::string root_;
    std::shared_ptr<AssetCache> files_;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> cache_;
    std::set<std::string, std::less<>> loading_;
};

// Parses JSON text with comments; on failure fills `error` with position and reason.
bool ParseJsonText(const std::string& text, const std::string& file, Json& out, std::string& error);

}  // namespace ff

#include "platform/data/TypeRegistry.hpp"

namespace ff {
template <typename T>
std::shared_ptr<const T> AssetDatabase::Get(std::string_view key, World* world, std::string& error) {
    const TypeInfo* type = TypeRegistry::Instance().Of<T>();
    if (!type) {
        error = "asset type not registered";
        return nullptr;
    }
    LoadContext ctx(world, this, FileOf(key));
    auto asset = Load(key, *type, ctx);
    if (!asset) error = ctx.Error();
    return std::static_pointer_cast<const T>(asset);
}
}  // namespace ff
