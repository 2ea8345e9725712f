#pragma once
// Signal<Args...>: a multicast list of callbacks. Subscribers are identified
// by (object, member function) or by a free function; the same callback may
// be subscribed twice and Unsubscribe removes one occurrence. Raise runs a
// snapshot of the list in subscription order, so callbacks may change the
// list meanwhile; a subscriber object that has died is skipped (and pruned).
// Static signals shared by every instance of a class are static members.

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/scene/Object.hpp"

namespace ff {

template <typename... Args>
class Signal {
  public:
    Signal() = default;
    // A copied component does not take its subscribers along.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Prune();
        slots_.push_back(MakeSlot(target, method));
    }
    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        RemoveLast(MakeSlot(target, method));
    }
    void Subscribe(void (*function)(Args...)) { slots_.push_back(MakeSlot(function)); }
    void Unsubscribe(void (*function)(Args...)) { RemoveLast(MakeSlot(function)); }

    bool HasSubscribers() const {
        for (const Slot& s : slots_)
            if (s.IsAlive()) return true;
        return false;
    }
    int SubscriberCount() const {
        int n = 0;
        for (const Slot& s : slots_)
            n += s.IsAlive() ? 1 : 0;
        return n;
    }
    void Clear() { slots_.clear(); }

    void Raise(Args... args) const {
        // Snapshot on the stack for the usual short lists; the heap beyond that.
        constexpr size_t kInline = 8;
        const size_t count = slots_.size();
        if (count == 0) return;
        if (count <= kInline) {
            std::array<Slot, kInline> snapshot;
            std::copy(slots_.begin(), slots_.end(), snapshot.begin());
            for (size_t i = 0; i < count; ++i)
                snapshot[i].Call(args...);
        } else {
            const std::vector<Slot> snapshot = slots_;
            for (const Slot& s : snapshot)
                s.Call(args...);
        }
    }

  private:
    struct Slot {
        using Thunk = void (*)(const Slot&, Args...);
        void* target = nullptr;
        Handle handle;  // set when the target is an Object, so its death is seen
        std::array<unsigned char, 16> method{};
        Thunk thunk = nullptr;

        bool IsAlive() const { return handle.slot == 0 || Object::Resolve(handle) != nullptr; }
        void Call(Args... args) const {
            if (IsAlive()) thunk(*this, args...);
        }
        bool SameAs(const Slot& o) const {
            return target == o.target && thunk == o.thunk && method == o.method;
        }
    };

    template <typename T>
    static Slot MakeSlot(T* target, void (T::*method)(Args...)) {
        using Method = void (T::*)(Args...);
        static_assert(sizeof(Method) <= 16, "member function pointer too large");
        Slot s;
        s.target = target;
        if constexpr (std::is_base_of_v<Object, T>)
            s.handle = static_cast<const Object*>(target)->GetHandle();
        std::memcpy(s.method.data(), &method, sizeof(Method));
        s.thunk = [](const Slot& self, Args... a) {
            Method m;
            std::memcpy(&m, self.method.data(), sizeof(Method));
            (static_cast<T*>(self.target)->*m)(a...);
        };
        return s;
    }
    static Slot MakeSlot(void (*function)(Args...)) {
        using Function = void (*)(Args...);
        Slot s;
        std::memcpy(s.method.data(), &function, sizeof(Function));
        s.thunk = [](const Slot& self, Args... a) {
            Function f;
            std::memcpy(&f, self.method.data(), sizeof(Function));
            f(a...);
        };
        return s;
    }
    void RemoveLast(const Slot& slot) {
        for (size_t i = slots_.size(); i-- > 0;) {
            if (slots_[i].SameAs(slot)) {
                slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void Prune() {
        std::erase_if(slots_, [](const Slot& s) { return !s.IsAlive(); });
    }

    std::vector<Slot> slots_;
};

}  // namespace ff
