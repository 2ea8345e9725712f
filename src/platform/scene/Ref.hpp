#pragma once
// Non-owning reference to a scene object or component that knows whether its
// target still exists. `if (ref)` asks "is it set and still alive".

#include <type_traits>
#include <typeinfo>

#include "platform/scene/Object.hpp"

namespace ff {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
    template <typename U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    // Debug builds stop with a message naming the type when the target is
    // gone (or was never set), rather than calling through a null pointer.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Set at some point, whether or not the target still lives.
    bool IsSet() const { return handle_.slot != 0; }
    void Reset() { handle_ = {}; }
    Handle GetHandle() const { return handle_; }

    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    T* Checked() const {
        T* target = Get();
#ifndef NDEBUG
        if (!target) ReportDeadReference(typeid(T), IsSet());
#endif
        return target;
    }

    Handle handle_;
};

}  // namespace ff
