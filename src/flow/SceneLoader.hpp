#pragma once
// The loader scene's one job: before its first frame it loads the level
// scene that the stored level progress points at (wrapped into `levels`, a
// negative value counting from the end), in the background.

#include <string>
#include <vector>

#include "flow/SceneField.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class SceneLoader : public Component {
  public:
    static void Describe(TypeBuilder<SceneLoader>& type);

    std::vector<SceneField> levels;  // never empty

    // Requests the scene and waits a frame at a time until the load is done.
    Sequence LoadSceneAsync(std::string name);

    // The entry of `levels` that `levelsComplete` picks (-1 when there are none).
    int LevelIndex(int levelsComplete) const;

  protected:
    void BeforeFirstFrame() override;
};

}  // namespace ff
