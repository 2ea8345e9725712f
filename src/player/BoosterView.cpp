/*
 * Passes the on/off flag of the fist's BoosterHandler signal on to the active state of `view`;
 * without a fist on the same object, only the registered EnableView operation drives it.
 */
#include "player/BoosterView.hpp"

#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void BoosterView::Describe(TypeBuilder<BoosterView>& type) {
    type.Field("view", &BoosterView::view);
    type.Operation("EnableView", &BoosterView::EnableView);
}
FF_REGISTER_COMPONENT(BoosterView)

void BoosterView::BeforeFirstFrame() {
    fist = GetObject().GetComponent<ShpereFist>();
    if (fist) boosterConnection = fist->BoosterHandler.Subscribe(this, &BoosterView::EnableView);
}

void BoosterView::EnableView(bool enabled) {
    if (view) view->SetActive(enabled);
}

}  // namespace ff
