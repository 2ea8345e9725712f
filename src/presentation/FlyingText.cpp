/*
 * Starts the text's animation and requests its own removal on activation; without an animation
 * driver it still goes on time.
 */
#include "presentation/FlyingText.hpp"

#include "platform/animation/AnimationDriver.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void FlyingText::WhenActive() {
    text = GetObject().GetComponentInChildren<TextLabel>();
    if (auto* driver = GetObject().GetComponent<AnimationDriver>()) driver->Play("FlyingText");
    GetWorld().Destroy(GetObject(), 0.8f);
}

}  // namespace ff
