/*
 * Reloads the active scene after a delay in real seconds, so the wait goes on while game time is
 * frozen. A call during a pending restart is dropped, and the first delay stands.
 */
#include "flow/SceneRestarter.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void SceneRestarter::Describe(TypeBuilder<SceneRestarter>& type) {
    type.Operation("RestartAfter", &SceneRestarter::RestartAfter);
}
FF_REGISTER_COMPONENT(SceneRestarter)

void SceneRestarter::RestartAfter(float seconds) {
    if (IsSequenceRunning(pending)) return;  // both fighters falling restart once
    pending = StartSequence(Restart(seconds));
}

Sequence SceneRestarter::Restart(float seconds) {
    co_await WaitRealSeconds(seconds);
    GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

}  // namespace ff
