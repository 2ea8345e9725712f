#pragma once
// BoundEvent: callbacks configured in scene data (target object, component
// type, operation and fixed arguments, resolved when the scene loads) plus
// listeners added by code at run time. Raising calls the scene's bindings in
// order, skipping targets that no longer exist, then the code listeners.

#include <string>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/scene/Object.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class BoundEvent {
  public:
    struct Binding {
        Handle target;                 // the component (or object) called
        Function<void(Object&)> call;  // the operation with its fixed arguments
        std::string description;       // "Win on RoundManager of Manager"
    };

    void AddBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    const std::vector<Binding>& Bindings() const { return bindings_; }

    template <typename T>
    [[nodiscard]] Connection AddListener(T* target, void (T::*method)()) {
        return listeners_.Subscribe(target, method);
    }
    // Removes the listeners added by code (their connections become empty);
    // the scene's bindings stay.
    void RemoveAllListeners() { listeners_.Clear(); }

    // Has anything to call (a binding or a listener).
    bool IsSet() const { return !bindings_.empty() || listeners_.HasSubscribers(); }
    void Raise();

  private:
    std::vector<Binding> bindings_;
    Signal<> listeners_;
};

}  // namespace ff
