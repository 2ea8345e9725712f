#pragma once
// Scenes written inline in a test, registered under a name like the game's
// scene files, so tests load them through the real loader.

#include <string>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff::test {

inline void RegisterSceneText(TestWorld& world, const std::string& name, std::string text) {
    world->Scenes().Register(name, [&world, name, text](World& w, StagedScene& staged, std::string& error) {
        const std::string file = "assets/scenes/" + name + ".json";
        Json document;
        return ParseJsonText(text, file, document, error) &&
               BuildScene(w, world.Assets(), document, file, staged, error);
    });
}

// The last error line of the log, or "" (what a failed load said).
inline std::string LastError(TestWorld& world) {
    const auto& lines = world.Log().Lines();
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].level == LogLevel::Error) return lines[i].text;
    return "";
}

}  // namespace ff::test
