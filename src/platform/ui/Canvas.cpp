/*
 * Adds a canvas to the world's UI system on creation and removes it on destruction.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

void Canvas::WhenCreated() {
    GetWorld().GetUi().AddCanvas(*this);
}

void Canvas::WhenDestroyed() {
    GetWorld().GetUi().RemoveCanvas(*this);
}

}  // namespace ff
