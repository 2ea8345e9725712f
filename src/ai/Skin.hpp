#pragma once
// Skin: puts a CharacterSkinConfig on a character's three meshes (both fists
// and the head; the arms have no mesh here and keep their look).

#include <memory>

#include "ai/CharacterSkinConfig.hpp"
#include "platform/render/RenderViews.hpp"

namespace ff {

class Skin : public Component {
  public:
    static void Describe(TypeBuilder<Skin>& type);

    void SetSkin(std::shared_ptr<const CharacterSkinConfig> config);

  private:
    Ref<MeshView> rightHand;
    Ref<MeshView> leftHand;
    Ref<MeshView> head;
};

}  // namespace ff
