#pragma once
// The recording of a session: what a world consumed, frame by frame, so that
// a fresh world given the same gets to the same state bit for bit.
//
// File: the preamble ("ffrec\n" and a 16-bit format version), then records.
// Every record is self-delimiting and checked on its own:
//   varint length | length check byte | kind | payload | CRC-32 of kind and payload
// so a cut-off tail (a crash, kill -9) is told from damage in the middle.
//   Header      game version, mode, scene, seed, screen, start time, store values
//   Frame       per frame, written before the frame runs: its real seconds
//               (only when they changed), the wall-clock time since the last
//               frame, a new screen size, and the input delivered in it
//   Checkpoint  the state hash once a frame ended (every second of frames)
//   End         written when the session closes: the events after the last
//               frame and the final state hash
// A frame record is flushed before the frame runs, so a crash inside a frame
// leaves the input that led to it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Keyboard.hpp"
#include "platform/input/PointerEvent.hpp"
#include "platform/scene/World.hpp"

namespace ff {

class ByteWriter;
class ByteReader;

inline constexpr char kRecordingMagic[6] = {'f', 'f', 'r', 'e', 'c', '\n'};
inline constexpr size_t kRecordingPreambleSize = sizeof kRecordingMagic + 2;
inline constexpr uint16_t kRecordingFormatVersion = 1;
// No record comes near this; a larger length is damage, not a cut-off tail.
inline constexpr uint64_t kMaxRecordSize = 16u << 20;

enum class RecordKind : uint8_t { Header = 1, Frame = 2, Checkpoint = 3, End = 4 };

struct RecordingHeader {
    std::string gameVersion;
    std::string mode;  // "window", "script", "screenshot", "bench"
    std::string scene;
    uint32_t seed = 1;
    uint64_t randomDraws = 0;  // numbers drawn before the first frame
    ScreenSize screen;
    int64_t startedAt = 0;  // Unix seconds, for people
    std::vector<std::pair<std::string, int32_t>> store;
};

struct RecordedEvent {
    enum class Kind : uint8_t { Key = 1, Pointer = 2, Focus = 3, Action = 4 };
    Kind kind = Kind::Key;
    KeyEvent key;
    PointerEvent pointer;
    bool focused = false;  // focus: gained (true) or lost
    std::string action;    // action: the application's own text (a script's action)
};

struct RecordedFrame {
    int64_t number = 0;      // the first frame is 1
    float seconds = 0.0f;    // what the frame loop was given
    int64_t realMicros = 0;  // wall-clock time since the previous frame began
    bool screenChanged = false;
    ScreenSize screen;
    std::vector<RecordedEvent> events;  // in the order they were delivered
    bool hasCheckpoint = false;
    uint64_t checkpoint = 0;  // state hash once the frame ended
};

struct RecordedEnd {
    int64_t frames = 0;
    std::vector<RecordedEvent> events;  // after the last frame (a script's closing actions)
    uint64_t hash = 0;
};

namespace recording {

uint8_t LengthCheck(uint64_t length);

enum FrameFlags : uint8_t { kSecondsGiven = 1, kScreenChanged = 2, kHasEvents = 4 };

void EncodeHeader(ByteWriter& out, const RecordingHeader& header);
bool DecodeHeader(ByteReader& in, RecordingHeader& header);
void EncodeEvents(ByteWriter& out, const std::vector<RecordedEvent>& events);
bool DecodeEvents(ByteReader& in, std::vector<RecordedEvent>& events);
// `previousSeconds`: the seconds of the frame before (0 before the first);
// the same seconds again are left out.
void EncodeFrame(ByteWriter& out, const RecordedFrame& frame, float previousSeconds);
bool DecodeFrame(ByteReader& in, RecordedFrame& frame, float previousSeconds);

}  // namespace recording

}  // namespace ff
