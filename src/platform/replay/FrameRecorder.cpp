/*
 * Gathers input from two places, the pending_ list that AddFocus and AddAction fill and the
 * world's own key and pointer queues, into one reused frame_, which is encoded into payload_ and
 * handed to the writer. The two observer calls depend on each other: FrameEnded notes how long the
 * queues are when a frame closes, and the next FrameStarting records what was added beyond that.
 * Once Write has failed or met the size limit, stopped_ turns later writes away while the frame
 * count goes on.
 */
#include "platform/replay/FrameRecorder.hpp"

#include <cmath>

#include "platform/input/Keyboard.hpp"
#include "platform/log/Log.hpp"
#include "platform/random/Random.hpp"
#include "platform/replay/RecordingBytes.hpp"
#include "platform/replay/RecordingWriter.hpp"
#include "platform/replay/StateHash.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

RecordingHeader RecordingHeaderOf(World& world) {
    RecordingHeader header;
    header.seed = world.GetRandom().CurrentSeed();
    header.randomDraws = world.GetRandom().Draws();
    header.screen = world.GetScreen();
    // The callback gets each key as a view, so emplace_back builds a string that the header owns.
    world.GetStore().ForEachValue(
        [&header](std::string_view key, int32_t value) { header.store.emplace_back(key, value); });
    return header;
}

FrameRecorder::FrameRecorder(World& world, std::unique_ptr<RecordingWriter> writer, uint64_t sizeLimit)
    : world_(&world), writer_(std::move(writer)), sizeLimit_(sizeLimit), screen_(world.GetScreen()) {
    frame_.events.reserve(64);
    pending_.reserve(16);
    payload_.reserve(4096);
    lastFrameStart_ = Clock::now();
    // The world now holds this object's address, so Detach has to run before the recorder goes
    // away.
    world.SetFrameObserver(this);
}

FrameRecorder::~FrameRecorder() {
    Detach();
}

// Clearing world_ makes a second call harmless: after Finish the destructor no longer touches the
// world.
void FrameRecorder::Detach() {
    if (world_) world_->SetFrameObserver(nullptr);
    world_ = nullptr;
}

const std::string& FrameRecorder::Path() const {
    return writer_->Path();
}

uint64_t FrameRecorder::Bytes() const {
    return writer_->Bytes();
}

void FrameRecorder::AddFocus(bool focused) {
    RecordedEvent& e = pending_.emplace_back();
    e.kind = RecordedEvent::Kind::Focus;
    e.focused = focused;
}

void FrameRecorder::AddAction(std::string text) {
    RecordedEvent& e = pending_.emplace_back();
    e.kind = RecordedEvent::Kind::Action;
    e.action = std::move(text);
}

void FrameRecorder::FrameStarting(World& world, float realSeconds) {
    const Clock::time_point now = Clock::now();
    ++frames_;
    frame_.number = frames_;
    frame_.seconds = realSeconds;
    // For the first frame this is the time since the constructor ran.
    frame_.realMicros = std::chrono::duration_cast<std::chrono::microseconds>(now - lastFrameStart_).count();
    lastFrameStart_ = now;
    const ScreenSize screen = world.GetScreen();
    frame_.screenChanged = screen.width != screen_.width || screen.height != screen_.height;
    frame_.screen = screen;
    screen_ = screen;

    frame_.events.clear();
    // Pending events go ahead of keys and pointers, so a frame's events are grouped by source, not
    // by the moment they came in.
    for (RecordedEvent& e : pending_)
        frame_.events.push_back(std::move(e));
    pending_.clear();
    const std::span<const KeyEvent> keys = world.GetKeyboard().Queued();
    // If the last frame left 2 keys queued and 3 came since, the queue holds 5 and entries 2 to 4
    // are recorded.
    for (size_t i = keysQueuedByGame_; i < keys.size(); ++i) {
        RecordedEvent& e = frame_.events.emplace_back();
        e.kind = RecordedEvent::Kind::Key;
        e.key = keys[i];
    }
    const std::span<const PointerEvent> pointers = world.GetUi().QueuedPointers();
    for (size_t i = pointersQueuedByGame_; i < pointers.size(); ++i) {
        RecordedEvent& e = frame_.events.emplace_back();
        e.kind = RecordedEvent::Kind::Pointer;
        e.pointer = pointers[i];
    }

    payload_.clear();
    ByteWriter out(payload_);
    recording::EncodeFrame(out, frame_, previousSeconds_);
    previousSeconds_ = realSeconds;
    Write(RecordKind::Frame);
}

void FrameRecorder::FrameEnded(World& world) {
    keysQueuedByGame_ = world.GetKeyboard().Queued().size();
    pointersQueuedByGame_ = world.GetUi().QueuedPointers().size();
    // At 0.98 s this is 0 and nothing is written; at 1.01 s it is 1 and a checkpoint follows. A
    // jump to 3.2 s writes one checkpoint, not three.
    const auto second = static_cast<int64_t>(std::floor(world.GetTime().RealNow()));
    if (second <= lastCheckpointSecond_) return;
    lastCheckpointSecond_ = second;
    payload_.clear();
    ByteWriter out(payload_);
    out.Varint(static_cast<uint64_t>(frames_));
    out.U64(HashWorldState(world));
    if (Write(RecordKind::Checkpoint)) ++checkpoints_;
}

void FrameRecorder::Finish() {
    // A second Finish, or one after Detach, writes nothing.
    if (!world_) return;
    payload_.clear();
    ByteWriter out(payload_);
    out.Varint(static_cast<uint64_t>(frames_));
    recording::EncodeEvents(out, pending_);
    // The hash needs the world, so it is taken before Detach.
    out.U64(HashWorldState(*world_));
    pending_.clear();
    Write(RecordKind::End);
    Detach();
}

bool FrameRecorder::Write(RecordKind kind) {
    if (stopped_) return false;
    // The record's own framing is at most 15 bytes.
    if (sizeLimit_ > 0 && writer_->Bytes() + payload_.size() + 15 > sizeLimit_) {
        Stop("the recording reached its size limit of " + std::to_string(sizeLimit_ / (1024 * 1024)) + " MB");
        return false;
    }
    if (!writer_->Write(kind, payload_)) {
        Stop("cannot write to the file");
        return false;
    }
    return true;
}

void FrameRecorder::Stop(const std::string& why) {
    stopped_ = true;
    if (world_)
        world_->GetLog().Error("Session recording stopped at frame " + std::to_string(frames_) + ": " + why +
                               " (" + writer_->Path() + ")");
}

}  // namespace ff
