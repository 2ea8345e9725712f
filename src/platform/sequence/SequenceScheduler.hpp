#pragma once
// Keeps every live routine of a world and resumes them at their moments of
// the frame: after each physics step, after the per-frame work (next frame
// and timed waits) and at the end of the frame.

#include <cstdint>
#include <vector>

#include "platform/sequence/Sequence.hpp"

namespace ff {

class Time;

class SequenceScheduler {
  public:
    explicit SequenceScheduler(const Time& time) : time_(time) {
        // Room for a busy scene's routines, so starting one in a fight allocates nothing.
        entries_.reserve(256);
        free_.reserve(256);
    }
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Called by the routine's promise.
    uint32_t Register(co::coroutine_handle<> coroutine, Component* owner);
    void Unregister(uint32_t slot);
    void Suspend(uint32_t slot, WaitKind kind, float seconds);
    SequenceHandle HandleOf(uint32_t slot) const { return {slot, entries_[slot].generation}; }

    bool IsRunning(SequenceHandle handle) const;
    void Stop(SequenceHandle handle);
    void StopAllOf(const Component* owner);
    void StopAll();

    void ResumeAfterPhysicsStep() { ResumePass(Pass::PhysicsStep); }
    void ResumeAfterFrame() { ResumePass(Pass::Frame); }
    void ResumeAtEndOfFrame() { ResumePass(Pass::EndOfFrame); }

    size_t LiveCount() const { return live_; }

  private:
    enum class Pass { PhysicsStep, Frame, EndOfFrame };
    struct Entry {
        co::coroutine_handle<> coroutine;
        Component* owner = nullptr;
        double wakeAt = 0.0;
        uint64_t suspendSerial = 0;
        int64_t suspendFrame = 0;
        uint32_t generation = 1;
        WaitKind kind = WaitKind::None;
        bool alive = false;
        bool running = false;
        bool stopped = false;
        bool destroying = false;  // its frame is being destroyed right now
    };

    bool IsDue(const Entry& e, Pass pass, uint64_t passSerial) const;
    void StopEntry(uint32_t slot);
    void DestroyFrame(uint32_t slot);
    void ResumePass(Pass pass);
    void DestroyStopped();

    const Time& time_;
    std::vector<Entry> entries_{Entry{}};  // slot 0 is the "not set" handle
    std::vector<uint32_t> free_;
    uint64_t serial_ = 0;
    size_t live_ = 0;
    bool anyStopped_ = false;
};

}  // namespace ff
