/*
 * Replays recorded frames into a world and compares state hashes to find where it departs from the
 * recording. PrepareWorldForReplay sets up the starting state and must run before the first Step;
 * each Step then runs a frame's actions, queues its input, ticks the world and checks a checkpoint
 * if there is one.
 */
#include "platform/replay/FramePlayer.hpp"

#include "platform/input/Keyboard.hpp"
#include "platform/random/Random.hpp"
#include "platform/replay/RecordingReader.hpp"
#include "platform/replay/StateHash.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

void PrepareWorldForReplay(World& world, const RecordingHeader& header) {
    world.GetRandom().Seed(header.seed);
    // Skipping counts from the seed, so it must follow Seed to reach the recorded position in the
    // sequence.
    world.GetRandom().Skip(header.randomDraws);
    world.SetScreen(header.screen);
    ProgressStore& store = world.GetStore();
    // Values left from before would otherwise survive beside the recorded ones.
    store.Clear();
    for (const auto& [key, value] : header.store)
        store.SetInt(key, value);
}

void QueueRecordedInput(World& world, const RecordedFrame& frame) {
    if (frame.screenChanged) world.SetScreen(frame.screen);
    for (const RecordedEvent& e : frame.events) {
        if (e.kind == RecordedEvent::Kind::Key) {
            if (e.key.down) {
                world.GetKeyboard().QueueDown(e.key.key);
            } else {
                world.GetKeyboard().QueueUp(e.key.key);
            }
        } else if (e.kind == RecordedEvent::Kind::Pointer) {
            world.GetUi().QueuePointer(e.pointer);
        }
    }
}

FramePlayer::FramePlayer(World& world, const RecordingReader& reader, ActionHandler actions)
    : world_(world), reader_(reader), actions_(std::move(actions)) {}

float FramePlayer::NextFrameSeconds() const {
    // Frames are read by numbers starting at 1, so the next one is played_ + 1.
    if (played_ >= reader_.FrameCount()) return 0.0f;
    RecordedFrame next;
    reader_.ReadFrame(played_ + 1, next);
    return next.seconds;
}

FramePlayer::Result FramePlayer::Step() {
    // A stored error or differing frame ends the replay: later calls return the same result
    // without touching the world.
    if (!error_.empty()) return Result::Failed;
    if (differsAt_ != 0) return Result::Differs;
    if (played_ < reader_.FrameCount()) {
        reader_.ReadFrame(played_ + 1, frame_);
        const Result actions = RunActions(frame_.events);
        // A failed action returns before the tick, leaving played_ unchanged.
        if (actions != Result::Played) return actions;
        QueueRecordedInput(world_, frame_);
        world_.Tick(frame_.seconds);
        ++played_;
        return frame_.hasCheckpoint ? Compare(frame_.checkpoint, frame_.number) : Result::Played;
    }
    if (finished_ || !reader_.End()) return Result::Done;
    // Set before the closing actions and hash check, so these run once.
    finished_ = true;
    const Result actions = RunActions(reader_.End()->events);
    if (actions != Result::Played) return actions;
    const Result compared = Compare(reader_.End()->hash, played_);
    // A matching final hash means the end, not another played frame.
    return compared == Result::Played ? Result::Done : compared;
}

FramePlayer::Result FramePlayer::RunActions(const std::vector<RecordedEvent>& events) {
    for (const RecordedEvent& e : events) {
        if (e.kind != RecordedEvent::Kind::Action) continue;
        // This text stands when there is no handler; a handler that fails may replace it.
        std::string error = "no handler for the recording's actions";
        if (!actions_ || !actions_(e.action, error)) {
            error_ = "frame " + std::to_string(played_ + 1) + ": " + error;
            return Result::Failed;
        }
    }
    return Result::Played;
}

FramePlayer::Result FramePlayer::Compare(uint64_t recorded, int64_t frame) {
    if (HashWorldState(world_) == recorded) {
        ++matched_;
        return Result::Played;
    }
    differsAt_ = frame;
    return Result::Differs;
}

}  // namespace ff
