/*
 * Supplies the types clang needs to compile and drive a coroutine. A handle is just the frame's
 * address: copies are cheap, none owns the frame, and it is freed by destroy or by the routine
 * running to its end. The typed handle adds the way between a promise and its frame, and the two
 * awaiters answer whether to suspend.
 */
#pragma once
// The part of <coroutine> the engine uses, on clang's builtins, for standard
// libraries that lack the header. The compiler looks these names up in
// namespace std, so that is where they must be.

#include <cstddef>
#include <memory>

namespace std {

// The promise type comes from the return type alone; the argument types play no part.
template <class Result, class... Args>
struct coroutine_traits {
    using promise_type = typename Result::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}

    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle handle;
        handle.frame_ = address;
        return handle;
    }
    void* address() const noexcept { return frame_; }
    explicit operator bool() const noexcept { return frame_ != nullptr; }
    // Like resume and destroy, this needs a suspended coroutine. The bool test only rules out null
    // and cannot tell that a frame has been freed.
    bool done() const noexcept { return __builtin_coro_done(frame_); }
    void resume() const { __builtin_coro_resume(frame_); }
    void operator()() const { resume(); }
    void destroy() const { __builtin_coro_destroy(frame_); }

    friend bool operator==(coroutine_handle a, coroutine_handle b) noexcept { return a.frame_ == b.frame_; }

  protected:
    void* frame_ = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<> {
    static coroutine_handle from_promise(Promise& promise) noexcept {
        coroutine_handle handle;
        // The last argument gives the direction: true goes from promise to frame, false in
        // promise() from frame to promise.
        handle.frame_ = __builtin_coro_promise(std::addressof(promise), alignof(Promise), true);
        return handle;
    }
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle handle;
        handle.frame_ = address;
        return handle;
    }
    Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
    }
};

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
