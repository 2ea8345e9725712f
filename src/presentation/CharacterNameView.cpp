/*
 * Copies the name held by the object passed to Initialize into the label on this component's own
 * object. When either is absent, the label keeps the text it had.
 */
#include "presentation/CharacterNameView.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "presentation/NameComponent.hpp"

namespace ff {

void CharacterNameView::Describe(TypeBuilder<CharacterNameView>& type) {
    type.Operation("Initialize", &CharacterNameView::Initialize);
}
FF_REGISTER_COMPONENT(CharacterNameView)

void CharacterNameView::Initialize(SceneObject& obj) {
    auto* label = GetObject().GetComponent<TextLabel>();
    const auto* name = obj.GetComponent<NameComponent>();
    if (label && name) label->text = name->GetName();
}

}  // namespace ff
