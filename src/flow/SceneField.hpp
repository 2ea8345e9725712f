#pragma once
// A scene named in data: the name the game loads, plus the scene asset it
// was picked from (kept for editing; nothing reads it while the game runs).

#include <string>

namespace ff {

template <typename T>
class TypeBuilder;

struct SceneField {
    static void Describe(TypeBuilder<SceneField>& type);

    std::string m_SceneAsset;
    std::string m_SceneName;

    const std::string& SceneName() const { return m_SceneName; }
    operator const std::string&() const { return m_SceneName; }
};

}  // namespace ff
