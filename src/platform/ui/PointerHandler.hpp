#pragma once
// Components that take pointer events on a UI control implement this.
// Events go to the topmost control under the pointer at the press; the
// drag and the release go to the same control.

#include "platform/input/PointerEvent.hpp"

namespace ff {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void WhenPointerDown(const PointerEvent&) {}
    virtual void WhenDragged(const PointerEvent&) {}
    virtual void WhenPointerUp(const PointerEvent&) {}
};

}  // namespace ff
