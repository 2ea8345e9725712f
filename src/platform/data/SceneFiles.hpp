#pragma once
// Scene files: assets/scenes/<Name>.json, registered in the world's catalog
// under <Name>.
//   { "settings": { "timeScale": 1, "physics": {...} }, "objects": [ ...object descriptions ] }
// Scene-wide settings are read by handlers that engine modules register.

#include <functional>
#include <string>

#include "platform/data/Json.hpp"

namespace ff {

class World;
class AssetDatabase;
class LoadContext;
struct StagedScene;

using SceneSettingReader = std::function<bool(const Json& value, LoadContext& ctx, StagedScene& staged)>;
bool RegisterSceneSetting(std::string key, SceneSettingReader reader);

// Builds a scene from its parsed document into `staged` (nothing attached).
bool BuildScene(World& world, AssetDatabase& assets, const Json& document, const std::string& file,
                StagedScene& staged, std::string& error);

// Registers every scene file found under assets/scenes in the world's catalog.
void RegisterSceneFiles(World& world, AssetDatabase& assets);

}  // namespace ff
