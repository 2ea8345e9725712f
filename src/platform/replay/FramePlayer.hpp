#pragma once
// Plays a recording on a world: the world is prepared as the recorded one
// was before its first frame (seed and draws, screen, store values; the
// caller then loads the recorded scene), and each Step gives one recorded
// frame its input and real seconds, ticks the world once and compares the
// state hash where the recording has one. Actions (the application's own
// events, such as a script's calls) go to the handler given.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/replay/RecordingFormat.hpp"

namespace ff {

class RecordingReader;

// Seed, screen and store as the header says; the store's old values go.
void PrepareWorldForReplay(World& world, const RecordingHeader& header);
// Queues the frame's keys and pointer events and sets its screen size.
void QueueRecordedInput(World& world, const RecordedFrame& frame);

class FramePlayer {
  public:
    // Runs one action; false (with the reason) stops the replay.
    using ActionHandler = std::function<bool(const std::string& action, std::string& error)>;
    enum class Result { Played, Differs, Failed, Done };

    FramePlayer(World& world, const RecordingReader& reader, ActionHandler actions = {});

    // The next frame, or the closing record once every frame has played
    // (its actions and the final hash), then Done.
    Result Step();

    int64_t FramesPlayed() const { return played_; }
    int64_t NextFrameNumber() const { return played_ + 1; }
    // Seconds the next frame lasts (0 when there is none).
    float NextFrameSeconds() const;
    int CheckpointsMatched() const { return matched_; }
    // The frame whose state first differed from the recording (0: none).
    int64_t DiffersAt() const { return differsAt_; }
    const std::string& Error() const { return error_; }
    const RecordedFrame& LastFrame() const { return frame_; }

  private:
    Result RunActions(const std::vector<RecordedEvent>& events);
    Result Compare(uint64_t recorded, int64_t frame);

    World& world_;
    const RecordingReader& reader_;
    ActionHandler actions_;
    RecordedFrame frame_;
    int64_t played_ = 0;
    int matched_ = 0;
    int64_t differsAt_ = 0;
    bool finished_ = false;
    std::string error_;
};

}  // namespace ff
