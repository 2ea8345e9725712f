#pragma once
// Signal<Args...>: a multicast list of callbacks, an (object, member
// function) pair or a free function. Subscribe returns the Connection that
// owns the subscription: keep it as a member and the subscription goes with
// its owner. The same callback may be subscribed twice; each connection
// removes its own occurrence. Raise calls, in subscription order, the
// subscribers there were when it began; a subscriber removed or dead by its
// turn is skipped. Raising allocates nothing.
//
// A class's static events are WorldSignals (platform/signal/WorldSignal.hpp):
// shared by the instances of one world only.

#include <cstring>
#include <type_traits>

#include "platform/signal/Connection.hpp"

namespace ff {

namespace detail {

// The typed side of a SlotList: builds slots and calls them.
template <typename... Args>
class TypedSlots {
  public:
    template <typename T>
    Connection Subscribe(const void* scope, T* target, void (T::*method)(Args...)) {
        using Method = void (T::*)(Args...);
        static_assert(sizeof(Method) <= sizeof(SlotList::Slot::callable),
                      "member function pointer too large");
        SlotList::Slot s;
        s.target = target;
        s.scope = scope;
        if constexpr (std::is_base_of_v<Object, T>)
            s.handle = static_cast<const Object*>(target)->GetHandle();
        std::memcpy(s.callable.data(), &method, sizeof(Method));
        Thunk thunk = [](const SlotList::Slot& self, Args... a) {
            Method m;
            std::memcpy(&m, self.callable.data(), sizeof(Method));
            (static_cast<T*>(self.target)->*m)(a...);
        };
        s.thunk = reinterpret_cast<SlotList::ErasedThunk>(thunk);
        return list_.Add(s);
    }
    Connection Subscribe(const void* scope, void (*function)(Args...)) {
        using Function = void (*)(Args...);
        SlotList::Slot s;
        s.scope = scope;
        std::memcpy(s.callable.data(), &function, sizeof(Function));
        Thunk thunk = [](const SlotList::Slot& self, Args... a) {
            Function f;
            std::memcpy(&f, self.callable.data(), sizeof(Function));
            f(a...);
        };
        s.thunk = reinterpret_cast<SlotList::ErasedThunk>(thunk);
        return list_.Add(s);
    }

    void Raise(const void* scope, Args... args) {
        SlotList::Raising raising(list_);
        for (size_t i = 0; i < raising.Count(); ++i) {
            const SlotList::Slot slot = raising.At(i);
            if (slot.Callable(scope)) reinterpret_cast<Thunk>(slot.thunk)(slot, args...);
        }
    }
    int Count(const void* scope) const { return list_.LiveCount(scope); }
    void Clear() { list_.Clear(); }

  private:
    using Thunk = void (*)(const SlotList::Slot&, Args...);
    SlotList list_;
};

}  // namespace detail

template <typename... Args>
class Signal {
  public:
    template <typename T>
    [[nodiscard]] Connection Subscribe(T* target, void (T::*method)(Args...)) {
        return slots_.Subscribe(nullptr, target, method);
    }
    [[nodiscard]] Connection Subscribe(void (*function)(Args...)) {
        return slots_.Subscribe(nullptr, function);
    }

    bool HasSubscribers() const { return slots_.Count(nullptr) > 0; }
    int SubscriberCount() const { return slots_.Count(nullptr); }
    // Removes every subscription; their connections become empty.
    void Clear() { slots_.Clear(); }

    void Raise(Args... args) { slots_.Raise(nullptr, args...); }

  private:
    detail::TypedSlots<Args...> slots_;
};

}  // namespace ff
