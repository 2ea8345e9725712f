#pragma once
// WorldSignal<Args...>: a class's static event. One object serves every
// instance of the class, but each subscription belongs to a World and a
// raise reaches only the subscribers of the world it is raised in, so two
// worlds in one process (tests, the simulator) never hear each other.
// Otherwise it behaves exactly as Signal: connections, order, snapshot.

#include "platform/signal/Signal.hpp"

namespace ff {

class World;

template <typename... Args>
class WorldSignal {
  public:
    template <typename T>
    [[nodiscard]] Connection Subscribe(const World& world, T* target, void (T::*method)(Args...)) {
        return slots_.Subscribe(&world, target, method);
    }
    [[nodiscard]] Connection Subscribe(const World& world, void (*function)(Args...)) {
        return slots_.Subscribe(&world, function);
    }

    bool HasSubscribers(const World& world) const { return slots_.Count(&world) > 0; }
    int SubscriberCount(const World& world) const { return slots_.Count(&world); }

    void Raise(const World& world, Args... args) { slots_.Raise(&world, args...); }

  private:
    detail::TypedSlots<Args...> slots_;
};

}  // namespace ff
