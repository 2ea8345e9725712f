#include "platform/signal/BoundEvent.hpp"

namespace ff {

void BoundEvent::Raise() const {
    // Copy: a call may change the bindings (a scene load does not, but a
    // listener adding bindings must not invalidate this loop).
    const size_t count = bindings_.size();
    for (size_t i = 0; i < count && i < bindings_.size(); ++i) {
        if (Object* target = Object::Resolve(bindings_[i].target)) bindings_[i].call(*target);
    }
    listeners_.Raise();
}

}  // namespace ff
