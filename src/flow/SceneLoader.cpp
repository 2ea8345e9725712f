/*
 * Turns the stored level progress into an entry of the level list and starts a sequence that loads
 * that scene; with an empty list it logs an error and loads nothing.
 */
#include "flow/SceneLoader.hpp"

#include "common/ProgressKeys.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void SceneLoader::Describe(TypeBuilder<SceneLoader>& type) {
    type.Field("levels", &SceneLoader::levels);
    type.Operation("LoadSceneAsync", &SceneLoader::LoadSceneAsync);
    type.Validate([](const SceneLoader& l) -> std::string {
        return l.levels.empty() ? "\"levels\" is empty; it needs at least one level scene" : "";
    });
}
FF_REGISTER_COMPONENT(SceneLoader)

int SceneLoader::LevelIndex(int levelsComplete) const {
    // With 5 levels, progress 7 picks entry 2 and -1 picks entry 4. An empty list has no length to
    // wrap into, hence the separate -1.
    return levels.empty() ? -1 : WrapIndex(levelsComplete, static_cast<int>(levels.size()));
}

void SceneLoader::BeforeFirstFrame() {
    const int index = LevelIndex(GetWorld().GetStore().GetInt(ProgressKeys::LevelsComplete));
    if (index < 0) {
        GetLog().Error("No level scenes to load", GetObject().name);
        return;
    }
    StartSequence(LoadSceneAsync(levels[static_cast<size_t>(index)].SceneName()));
}

Sequence SceneLoader::LoadSceneAsync(std::string name) {
    const std::shared_ptr<SceneLoadRequest> request = GetWorld().LoadSceneInBackground(name);
    while (!request->done)
        co_await NextFrame();
}

}  // namespace ff
