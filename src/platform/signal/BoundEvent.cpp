#include "platform/signal/BoundEvent.hpp"

namespace ff {

void BoundEvent::Raise() {
    // Called in place, without a copy: only the loader adds bindings, and
    // never while an event of its scene is raised.
    for (const Binding& binding : bindings_) {
        if (Object* target = Object::Resolve(binding.target)) binding.call(*target);
    }
    listeners_.Raise();
}

}  // namespace ff
