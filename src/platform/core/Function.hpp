#pragma once
// A copyable callable, like std::function but without run-time type
// information. std::function keeps, for target_type(), a type_info of every
// callable type it is given, and with it that type's mangled name: for a
// lambda inside a template (the type registry's thousands of field readers,
// writers and bound calls) often a few hundred bytes each. Those names made a
// quarter of the browser page's wasm. This one keeps a callable of up to four
// pointers inside itself and larger ones on the heap. Calling an empty one is
// an error (callers test it first).

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ff {

template <typename Signature>
class Function;

template <typename R, typename... Args>
class Function<R(Args...)> {
  public:
    Function() = default;
    Function(std::nullptr_t) {}  // NOLINT: an empty function, as std::function takes it

    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Function> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
        Function(F&& f) {  // NOLINT: converts from any callable, as std::function does
        using Stored = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored>) {
            if (!f) return;  // a null function pointer makes an empty function
        }
        if constexpr (kInline<Stored>) {
            ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
        } else {
            ::new (static_cast<void*>(storage_)) Stored*(new Stored(std::forward<F>(f)));
        }
        ops_ = &kOps<Stored>;
    }

    Function(const Function& other) {
        if (!other.ops_) return;
        other.ops_->copy(storage_, other.storage_);
        ops_ = other.ops_;  // only once the copy is made: a copy that throws leaves this empty
    }
    Function(Function&& other) noexcept : ops_(std::exchange(other.ops_, nullptr)) {
        if (ops_) ops_->move(storage_, other.storage_);
    }
    Function& operator=(const Function& other) {
        if (this != &other) *this = Function(other);
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            Reset();
            ops_ = std::exchange(other.ops_, nullptr);
            if (ops_) ops_->move(storage_, other.storage_);
        }
        return *this;
    }
    ~Function() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    // Like std::function, a const call runs the callable as it is kept.
    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

  private:
    static constexpr size_t kInlineSize = 4 * sizeof(void*);

    template <typename F>
    static constexpr bool kInline =
        sizeof(F) <= kInlineSize &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);  // and ends `from`
        void (*destroy)(void* storage);
    };

    template <typename F>
    static F& Target(void* storage) {
        if constexpr (kInline<F>) {
            return *std::launder(static_cast<F*>(storage));
        } else {
            return **std::launder(static_cast<F**>(storage));
        }
    }

    template <typename F>
    static constexpr Ops kOps = {
        [](void* storage, Args&&... args) -> R { return Target<F>(storage)(std::forward<Args>(args)...); },
        [](void* to, const void* from) {
            const F& source = Target<F>(const_cast<void*>(from));
            if constexpr (kInline<F>) {
                ::new (to) F(source);
            } else {
                ::new (to) F*(new F(source));
            }
        },
        [](void* to, void* from) {
            if constexpr (kInline<F>) {
                F& source = Target<F>(from);
                ::new (to) F(std::move(source));
                source.~F();
            } else {
                ::new (to) F*(*std::launder(static_cast<F**>(from)));
            }
        },
        [](void* storage) {
            if constexpr (kInline<F>) {
                Target<F>(storage).~F();
            } else {
                delete &Target<F>(storage);
            }
        },
    };

    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace ff
