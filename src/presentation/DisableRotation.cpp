/*
 * Resets the world rotation after the frame, undoing turns that parents made during it.
 */
#include "presentation/DisableRotation.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/Node.hpp"

namespace ff {

void DisableRotation::Describe(TypeBuilder<DisableRotation>&) {}
FF_REGISTER_COMPONENT(DisableRotation)

void DisableRotation::AfterFrame() {
    GetNode().SetWorldRotation(Quat::Identity());
}

}  // namespace ff
