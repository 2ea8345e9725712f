#pragma once
// The look of a character: its fists', head's and arms' materials.
// A read-only configuration asset shared by reference.

#include <memory>

#include "platform/render/SurfaceMaterial.hpp"

namespace ff {

class CharacterSkinConfig {
  public:
    static void Describe(TypeBuilder<CharacterSkinConfig>& type);

    const std::shared_ptr<const SurfaceMaterial>& FistMaterial() const { return fistMaterial; }
    const std::shared_ptr<const SurfaceMaterial>& HeadMaterial() const { return headMaterial; }
    const std::shared_ptr<const SurfaceMaterial>& HandsMaterial() const { return handsMaterial; }

  private:
    std::shared_ptr<const SurfaceMaterial> fistMaterial;
    std::shared_ptr<const SurfaceMaterial> headMaterial;
    std::shared_ptr<const SurfaceMaterial> handsMaterial;
};

}  // namespace ff
