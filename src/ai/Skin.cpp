/*
 * Hands a skin record's two materials to whichever meshes are bound: both fists share one
 * material, the head gets the other, and an unbound mesh is passed over without stopping the rest.
 */
#include "ai/Skin.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void Skin::Describe(TypeBuilder<Skin>& type) {
    type.Field("rightHand", &Skin::rightHand);
    type.Field("leftHand", &Skin::leftHand);
    type.Field("head", &Skin::head);
    type.Operation("SetSkin", &Skin::SetSkin);
}
FF_REGISTER_COMPONENT(Skin)

void Skin::SetSkin(std::shared_ptr<const CharacterSkinConfig> config) {
    if (!config) return;  // a binding without a record changes nothing
    if (rightHand) rightHand->SetMaterial(config->FistMaterial());
    if (leftHand) leftHand->SetMaterial(config->FistMaterial());
    if (head) head->SetMaterial(config->HeadMaterial());
}

}  // namespace ff
