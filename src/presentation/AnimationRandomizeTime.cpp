/*
 * Once, before the first frame, sets the object's AnimationDriver to a normalized time drawn
 * between 0 and 0.5; an object without a driver is left as it is.
 */
#include "presentation/AnimationRandomizeTime.hpp"

#include "platform/animation/AnimationDriver.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void AnimationRandomizeTime::Describe(TypeBuilder<AnimationRandomizeTime>&) {}
FF_REGISTER_COMPONENT(AnimationRandomizeTime)

void AnimationRandomizeTime::BeforeFirstFrame() {
    if (auto* driver = GetObject().GetComponent<AnimationDriver>())
        driver->SetNormalizedTime(GetRandom().Range(0.0f, 0.5f));
}

}  // namespace ff
