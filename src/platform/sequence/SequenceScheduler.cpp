#include "platform/sequence/SequenceScheduler.hpp"

#include "platform/time/Time.hpp"

namespace ff {

SequenceScheduler::~SequenceScheduler() {
    StopAll();
}

uint32_t SequenceScheduler::Register(co::coroutine_handle<> coroutine, Component* owner) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.coroutine = coroutine;
    e.owner = owner;
    e.kind = WaitKind::None;
    e.alive = true;
    e.running = true;  // it starts at once, inside the caller
    e.stopped = false;
    e.destroying = false;
    ++live_;
    return slot;
}

void SequenceScheduler::Unregister(uint32_t slot) {
    Entry& e = entries_[slot];
    e.alive = false;
    e.running = false;
    e.stopped = false;
    e.destroying = false;
    e.coroutine = {};
    e.owner = nullptr;
    ++e.generation;
    free_.push_back(slot);
    --live_;
}

void SequenceScheduler::Suspend(uint32_t slot, WaitKind kind, float seconds) {
    Entry& e = entries_[slot];
    e.running = false;
    e.kind = kind;
    e.suspendSerial = ++serial_;
    e.suspendFrame = time_.FrameCount();
    if (kind == WaitKind::ScaledSeconds) e.wakeAt = time_.Now() + seconds;
    if (kind == WaitKind::RealSeconds) e.wakeAt = time_.RealNow() + seconds;
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    if (!handle.IsSet() || handle.slot >= entries_.size()) return false;
    const Entry& e = entries_[handle.slot];
    return e.alive && e.generation == handle.generation && !e.stopped;
}

void SequenceScheduler::StopEntry(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.alive || e.destroying) return;
    e.stopped = true;
    if (e.running) {
        // Executing (it stopped itself or a sibling): freed once it suspends.
        anyStopped_ = true;
        return;
    }
    // Suspended, or stopped earlier and waiting to be freed: nobody is
    // executing it, so its frame can go now, while its owner still lives.
    DestroyFrame(slot);
}

void SequenceScheduler::DestroyFrame(uint32_t slot) {
    // Destroying runs the routine's clean-up (its locals' destructors), which
    // may start or stop routines: the entry is marked first and not touched after.
    entries_[slot].destroying = true;
    const co::coroutine_handle<> coroutine = entries_[slot].coroutine;
    coroutine.destroy();
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (IsRunning(handle)) StopEntry(handle.slot);
}

void SequenceScheduler::StopAllOf(const Component* owner) {
    for (uint32_t slot = 1; slot < entries_.size(); ++slot) {
        if (entries_[slot].alive && entries_[slot].owner == owner) StopEntry(slot);
    }
}

void SequenceScheduler::StopAll() {
    for (uint32_t slot = 1; slot < entries_.size(); ++slot)
        StopEntry(slot);
}

void SequenceScheduler::DestroyStopped() {
    if (!anyStopped_) return;
    anyStopped_ = false;
    for (uint32_t slot = 1; slot < entries_.size(); ++slot) {
        const Entry& e = entries_[slot];
        if (!e.alive || !e.stopped || e.destroying) continue;
        if (e.running) {
            anyStopped_ = true;
        } else {
            DestroyFrame(slot);
        }
    }
}

bool SequenceScheduler::IsDue(const Entry& e, Pass pass, uint64_t passSerial) const {
    if (!e.alive || e.stopped || e.running || e.suspendSerial >= passSerial) return false;
    const bool laterFrame = e.suspendFrame < time_.FrameCount();
    switch (e.kind) {
        case WaitKind::NextPhysicsStep:
            return pass == Pass::PhysicsStep;
        case WaitKind::EndOfFrame:
            return pass == Pass::EndOfFrame;
        case WaitKind::NextFrame:
            return pass == Pass::Frame && laterFrame;
        case WaitKind::ScaledSeconds:
            return pass == Pass::Frame && laterFrame && time_.Now() >= e.wakeAt;
        case WaitKind::RealSeconds:
            return pass == Pass::Frame && laterFrame && time_.RealNow() >= e.wakeAt;
        case WaitKind::None:
            return false;
    }
    return false;
}

void SequenceScheduler::ResumePass(Pass pass) {
    DestroyStopped();
    // Routines that suspend during this pass wait for the next one.
    const uint64_t passSerial = ++serial_;
    for (uint32_t slot = 1; slot < entries_.size(); ++slot) {
        if (!IsDue(entries_[slot], pass, passSerial)) continue;
        entries_[slot].running = true;
        entries_[slot].coroutine.resume();  // may add entries: index again afterwards
        DestroyStopped();
    }
}

}  // namespace ff
