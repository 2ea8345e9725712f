/*
 * Remembers where the fighter stood before the first frame and from then on moves it towards a
 * point offset from there by the slider.
 */
#include "prototype/SliderControll.hpp"

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "prototype/Fighter.hpp"

namespace ff {

void SliderControll::Describe(TypeBuilder<SliderControll>& type) {
    type.Field("fighter", &SliderControll::fighter);
    type.Field("slider", &SliderControll::slider);
    type.ReadOnly("pos", &SliderControll::pos);
}
FF_REGISTER_COMPONENT(SliderControll)

void SliderControll::BeforeFirstFrame() {
    slider = GetObject().GetComponent<SliderWidget>();
    if (fighter) pos = fighter->GetNode().WorldPosition();
}

void SliderControll::EveryFrame() {
    if (!fighter || !slider) return;
    // A value of 0.75 puts the target 0.25 along +x from the start. Its y and z are the start's,
    // so drift on those axes is pulled back too.
    const Vec3 target = pos + Vec3{slider->value - 0.5f, 0.0f, 0.0f};
    Node& node = fighter->GetNode();
    node.SetWorldPosition(MoveTowards(node.WorldPosition(), target, FrameTime() * kSpeed));
}

}  // namespace ff
