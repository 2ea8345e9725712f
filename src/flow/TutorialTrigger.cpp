/*
 * Looks the tutorial up once before the first frame and calls it on entry. The object is destroyed
 * even when no tutorial was found.
 */
#include "flow/TutorialTrigger.hpp"

#include "flow/Tutorial.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void TutorialTrigger::Describe(TypeBuilder<TutorialTrigger>& type) {
    type.Field("step", &TutorialTrigger::step);
}
FF_REGISTER_COMPONENT(TutorialTrigger)

void TutorialTrigger::BeforeFirstFrame() {
    tutorial = GetWorld().FindFirst<Tutorial>();
}

void TutorialTrigger::WhenTriggerEntered(SceneObject&) {
    if (tutorial) tutorial->ShowStep(step);
    GetWorld().Destroy(GetObject());
}

}  // namespace ff
