/*
 * Subscribes to the punch signal of the fist on its own object and answers each punch with a
 * sequence that turns emission on, waits and turns it off.
 */
#include "player/FistTrail.hpp"

#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/render/RenderViews.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void FistTrail::Describe(TypeBuilder<FistTrail>& type) {
    type.Field("time", &FistTrail::time);
    type.Field("trail", &FistTrail::trail);
}
FF_REGISTER_COMPONENT(FistTrail)

void FistTrail::BeforeFirstFrame() {
    fist = GetObject().GetComponent<ShpereFist>();
    if (fist) punchConnection = fist->PunchHandler.Subscribe(this, &FistTrail::OnPunch);
    // This lookup overwrites a `trail` set through the described field.
    trail = GetObject().GetComponentInChildren<TrailView>();
}

void FistTrail::OnPunch() {
    StartSequence(EnableTrail());
}

Sequence FistTrail::EnableTrail() {
    if (trail) trail->SetEmitting(true);
    co_await WaitSeconds(time);
    if (trail) trail->SetEmitting(false);
}

}  // namespace ff
