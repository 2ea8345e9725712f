#pragma once
// Records a world as it is played: the world tells it about every frame (it
// is the world's FrameObserver while it records). Before a frame runs it
// writes the frame's real seconds, the wall-clock time since the last frame,
// a changed screen size and the input the frame is about to take (the keys
// and pointer events queued by the application, plus focus changes and the
// application's own actions handed to it); after every second of frames it
// writes a state hash. Finish writes the end: what came after the last frame
// and the final hash. Input the game queues itself inside a frame is left
// out: the replayed game queues it again.
//
// The steady path allocates nothing. Destroy the recorder (or Finish it)
// before the world it records.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/replay/RecordingFormat.hpp"
#include "platform/scene/FrameObserver.hpp"

namespace ff {

class RecordingWriter;

// What a recording's header says about `world` before its first frame:
// seed and draws so far, screen, store values. Mode, scene and versions are
// the application's to fill in.
RecordingHeader RecordingHeaderOf(World& world);

class FrameRecorder final : public FrameObserver {
  public:
    // Records `world` from now on into `writer`, whose header describes it.
    // With `sizeLimit` > 0 recording stops (with one log line) before the
    // file would grow past that many bytes.
    FrameRecorder(World& world, std::unique_ptr<RecordingWriter> writer, uint64_t sizeLimit = 0);
    ~FrameRecorder() override;
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    void AddFocus(bool focused);
    void AddAction(std::string text);
    // The end record; the world is no longer watched afterwards.
    void Finish();

    const std::string& Path() const;
    int64_t Frames() const { return frames_; }
    int Checkpoints() const { return checkpoints_; }
    uint64_t Bytes() const;
    // Stopped by the size limit or a failed write: the file ends where it was.
    bool Stopped() const { return stopped_; }

    void FrameStarting(World& world, float realSeconds) override;
    void FrameEnded(World& world) override;

  private:
    bool Write(RecordKind kind);
    void Stop(const std::string& why);
    void Detach();

    using Clock = std::chrono::steady_clock;

    World* world_;
    std::unique_ptr<RecordingWriter> writer_;
    uint64_t sizeLimit_;
    RecordedFrame frame_;
    std::vector<RecordedEvent> pending_;  // focus changes and actions since the last frame
    std::vector<uint8_t> payload_;
    float previousSeconds_ = 0.0f;
    ScreenSize screen_;
    size_t keysQueuedByGame_ = 0;
    size_t pointersQueuedByGame_ = 0;
    Clock::time_point lastFrameStart_;
    int64_t frames_ = 0;
    int64_t lastCheckpointSecond_ = 0;
    int checkpoints_ = 0;
    bool stopped_ = false;
};

}  // namespace ff
