#pragma once
// Sequence: a resumable routine (C++20 coroutine) owned by a component.
//
//   Sequence Pulling() { while (IsEnabled()) { fist->Pull(force); co_await NextFrame(); } }
//   SequenceHandle h = StartSequence(Pulling());
//
// Calling the member runs it at once, inside the caller, up to its first wait.
// The frame loop resumes it; it ends when its body returns, when stopped
// through its handle, or with all routines of its component. A routine may
// stop itself or its siblings while it runs: it finishes its current step and
// is never resumed; its frame is freed only once it has suspended.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>

#include "platform/sequence/Coroutine.hpp"
#include "platform/sequence/SequenceFramePool.hpp"

namespace ff {

class Component;
class SequenceScheduler;

struct SequenceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool IsSet() const { return slot != 0; }
    void Reset() { *this = {}; }
    bool operator==(const SequenceHandle&) const = default;
};

class Sequence {
  public:
    struct promise_type {
        template <typename Self, typename... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, Component>
        explicit promise_type(Self& self, Args&&...) : owner(&self) {}

        Sequence get_return_object();
        co::suspend_never initial_suspend() const noexcept { return {}; }
        co::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
        ~promise_type();
        // Frames come from the pool (SequenceFramePool.hpp), not one heap block each.
        static void* operator new(std::size_t size) { return SequenceFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            SequenceFramePool::Release(frame, size);
        }

        Component* owner;
        SequenceScheduler* scheduler = nullptr;
        uint32_t slot = 0;
    };
    using Handle = co::coroutine_handle<promise_type>;

    SequenceHandle GetHandle() const { return handle_; }
    operator SequenceHandle() const { return handle_; }

  private:
    explicit Sequence(SequenceHandle handle) : handle_(handle) {}
    SequenceHandle handle_;
};

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, NextPhysicsStep };

// The five waits. A routine can only await them inside a Sequence.
struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Seconds of scaled time (stands still while the time scale is 0).
inline WaitAwaiter WaitSeconds(float seconds) {
    return {WaitKind::ScaledSeconds, seconds};
}
// Seconds of real time (runs on while the game is frozen).
inline WaitAwaiter WaitRealSeconds(float seconds) {
    return {WaitKind::RealSeconds, seconds};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0f};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0f};
}
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::NextPhysicsStep, 0.0f};
}

}  // namespace ff
