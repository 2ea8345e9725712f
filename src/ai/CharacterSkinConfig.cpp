/*
 * Binds the three material names in asset data to the private fields behind the getters and
 * registers the type as an asset.
 */
#include "ai/CharacterSkinConfig.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void CharacterSkinConfig::Describe(TypeBuilder<CharacterSkinConfig>& type) {
    type.Field("fistMaterial", &CharacterSkinConfig::fistMaterial);
    type.Field("headMaterial", &CharacterSkinConfig::headMaterial);
    type.Field("handsMaterial", &CharacterSkinConfig::handsMaterial);
}
FF_REGISTER_ASSET(CharacterSkinConfig)

}  // namespace ff
