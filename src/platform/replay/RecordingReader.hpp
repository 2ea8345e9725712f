#pragma once
// Reads a recording and checks all of it up front, record by record, so a
// replay knows before its first frame how far the file can be trusted:
//   Whole      every record sound, closed by the end record
//   CutShort   sound up to a tail that stops inside a record or before the
//              end record: the session crashed or was killed (expected, and
//              every whole frame before it plays)
//   Damaged    a record that fails its checks (a changed byte): the frames
//              before it play
//   Unreadable not a recording, another format version, a damaged header
// Problem() is one line naming the file and the first frame that cannot be
// played. Frames are decoded on demand from the file's bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/RecordingFormat.hpp"

namespace ff {

class RecordingReader {
  public:
    enum class Status { Whole, CutShort, Damaged, Unreadable };

    // Never fails as such: a file that cannot be used reads as Unreadable.
    static RecordingReader Load(const std::string& path);
    // The same on bytes already in memory; `name` stands for the file in messages.
    static RecordingReader FromBytes(std::vector<uint8_t> bytes, std::string name);

    Status GetStatus() const { return status_; }
    const std::string& Problem() const { return problem_; }
    // The first frame that cannot be played (one past the last playable).
    int64_t FirstBadFrame() const { return static_cast<int64_t>(frames_.size()) + 1; }

    const RecordingHeader& Header() const { return header_; }
    // Frames 1..FrameCount() can be played.
    int64_t FrameCount() const { return static_cast<int64_t>(frames_.size()); }
    int CheckpointCount() const { return checkpoints_; }
    // Decodes frame `number` (1-based) into `frame`, with its checkpoint if it has one.
    void ReadFrame(int64_t number, RecordedFrame& frame) const;
    // Present when the file is Whole.
    const std::optional<RecordedEnd>& End() const { return end_; }

  private:
    struct FrameSpan {
        size_t offset = 0;  // payload
        size_t size = 0;
        float previousSeconds = 0.0f;
        bool hasCheckpoint = false;
        uint64_t checkpoint = 0;
    };

    void Scan();
    void Fail(Status status, int64_t frame, const std::string& what);

    std::string name_;
    std::vector<uint8_t> bytes_;
    Status status_ = Status::Whole;
    std::string problem_;
    RecordingHeader header_;
    std::vector<FrameSpan> frames_;
    std::optional<RecordedEnd> end_;
    int checkpoints_ = 0;
};

}  // namespace ff
