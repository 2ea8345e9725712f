#include "flow/RestartButton.hpp"

#include <string>

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void RestartButton::Describe(TypeBuilder<RestartButton>&) {}
FF_REGISTER_COMPONENT(RestartButton)

void RestartButton::WhenCreated() {
    button = GetObject().GetComponent<ButtonWidget>();
    if (button) clickConnection = button->onClick.AddListener(this, &RestartButton::Restart);
}

void RestartButton::Restart() {
    const std::string name = GetWorld().ActiveSceneName();
    GetWorld().LoadScene(name);
}

// Every listener added by code goes, not only this one; the scene's bindings stay.
void RestartButton::WhenDestroyed() {
    if (button) button->onClick.RemoveAllListeners();
}

}  // namespace ff
