#pragma once
// A label showing the current enemy's name.

#include "common/IInitializable.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class CharacterNameView : public Component, public IInitializable {
  public:
    static void Describe(TypeBuilder<CharacterNameView>& type);
    void Initialize(SceneObject& obj) override;
};

}  // namespace ff
