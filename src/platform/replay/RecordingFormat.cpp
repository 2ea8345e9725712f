/*
 * Turns headers, frames and event lists into payload bytes and back; record framing and checksums
 * are handled elsewhere. Each decoder reads fields in the exact order its encoder wrote them, so
 * the two must change together, and a changed layout needs a new format version. Decoders check
 * ranges before they narrow or cast a value and return false on bad input, possibly with the
 * output partly filled. The header and frame decoders also demand that the payload is used up to
 * its last byte.
 */
#include "platform/replay/RecordingFormat.hpp"

#include <cstring>

#include "platform/input/Key.hpp"
#include "platform/replay/RecordingBytes.hpp"

namespace ff::recording {

namespace {

// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals an identical NaN,
// so replayed seconds are exact.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

constexpr int kMaxScreenSide = 1 << 16;

bool ReadScreen(ByteReader& in, ScreenSize& screen) {
    const uint64_t w = in.Varint();
    const uint64_t h = in.Varint();
    // The limit is checked while the sides are still 64-bit, so the casts to int below cannot
    // overflow. 65536 itself is accepted.
    if (!in.Ok() || w > kMaxScreenSide || h > kMaxScreenSide) return false;
    screen = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

void WriteScreen(ByteWriter& out, ScreenSize screen) {
    out.Varint(static_cast<uint64_t>(screen.width));
    out.Varint(static_cast<uint64_t>(screen.height));
}

}  // namespace

// Folds the length's bytes together with XOR. For 300 (0x012C): 0xA5 ^ 0x2C is 0x89, and 0x89 ^
// 0x01 gives 0x88. A length of 0 gives 0xA5.
uint8_t LengthCheck(uint64_t length) {
    uint8_t check = 0xA5;
    for (; length != 0; length >>= 8)
        check ^= static_cast<uint8_t>(length);
    return check;
}

void EncodeHeader(ByteWriter& out, const RecordingHeader& header) {
    out.Text(header.gameVersion);
    out.Text(header.mode);
    out.Text(header.scene);
    out.Varint(header.seed);
    out.Varint(header.randomDraws);
    WriteScreen(out, header.screen);
    out.SignedVarint(header.startedAt);
    out.Varint(header.store.size());
    for (const auto& [key, value] : header.store) {
        out.Text(key);
        out.SignedVarint(value);
    }
}

bool DecodeHeader(ByteReader& in, RecordingHeader& header) {
    header.gameVersion = in.Text();
    header.mode = in.Text();
    header.scene = in.Text();
    // Read at full width so that a seed too large for 32 bits is refused below instead of being
    // cut down.
    const uint64_t seed = in.Varint();
    header.seed = static_cast<uint32_t>(seed);
    header.randomDraws = in.Varint();
    if (!ReadScreen(in, header.screen) || seed > UINT32_MAX) return false;
    header.startedAt = in.SignedVarint();
    const uint64_t count = in.Varint();
    header.store.clear();
    // A damaged count cannot keep this running: the loop ends as soon as a read goes past the
    // data.
    for (uint64_t i = 0; i < count && in.Ok(); ++i) {
        std::string key(in.Text());
        const int64_t value = in.SignedVarint();
        if (value < INT32_MIN || value > INT32_MAX) return false;
        header.store.emplace_back(std::move(key), static_cast<int32_t>(value));
    }
    return in.Ok() && in.AtEnd();
}

// The count comes first, then per event a kind byte and just the fields that kind uses. The kind
// values are part of the file format and must keep their numbers.
void EncodeEvents(ByteWriter& out, const std::vector<RecordedEvent>& events) {
    out.Varint(events.size());
    for (const RecordedEvent& e : events) {
        out.U8(static_cast<uint8_t>(e.kind));
        switch (e.kind) {
            case RecordedEvent::Kind::Key:
                // By name: recordings outlive a reordering of the key list.
                out.Text(KeyName(e.key.key));
                out.U8(e.key.down ? 1 : 0);
                break;
            case RecordedEvent::Kind::Pointer:
                out.U8(static_cast<uint8_t>(e.pointer.kind));
                out.Varint(static_cast<uint64_t>(e.pointer.pointerId));
                out.F32(e.pointer.x);
                out.F32(e.pointer.y);
                break;
            case RecordedEvent::Kind::Focus:
                out.U8(e.focused ? 1 : 0);
                break;
            case RecordedEvent::Kind::Action:
                out.Text(e.action);
                break;
        }
    }
}

bool DecodeEvents(ByteReader& in, std::vector<RecordedEvent>& events) {
    events.clear();
    const uint64_t count = in.Varint();
    for (uint64_t i = 0; i < count; ++i) {
        if (!in.Ok()) return false;
        // A fresh event, so fields that its kind does not read keep their defaults.
        RecordedEvent& e = events.emplace_back();
        e.kind = static_cast<RecordedEvent::Kind>(in.U8());
        switch (e.kind) {
            case RecordedEvent::Kind::Key: {
                e.key.key = KeyFromName(in.Text());
                const uint8_t down = in.U8();
                // A name that maps to Key::None makes the whole list unreadable, rather than
                // dropping one key press.
                if (e.key.key == Key::None || down > 1) return false;
                e.key.down = down == 1;
                break;
            }
            case RecordedEvent::Kind::Pointer: {
                const uint8_t kind = in.U8();
                const uint64_t id = in.Varint();
                // Both values are checked before the casts; Up is taken as the highest pointer
                // kind, so a kind added after it must raise this bound.
                if (kind > static_cast<uint8_t>(PointerEvent::Kind::Up) || id > 1024) return false;
                e.pointer.kind = static_cast<PointerEvent::Kind>(kind);
                e.pointer.pointerId = static_cast<int>(id);
                e.pointer.x = in.F32();
                e.pointer.y = in.F32();
                break;
            }
            case RecordedEvent::Kind::Focus: {
                const uint8_t focused = in.U8();
                if (focused > 1) return false;
                e.focused = focused == 1;
                break;
            }
            case RecordedEvent::Kind::Action:
                e.action = in.Text();
                break;
            default:
                return false;
        }
    }
    return in.Ok();
}

// The flags byte says which optional parts follow. With unchanged seconds, a new screen size and
// some events it is 2 | 4 = 6, and the seconds are left out.
void EncodeFrame(ByteWriter& out, const RecordedFrame& frame, float previousSeconds) {
    uint8_t flags = 0;
    if (!SameBits(frame.seconds, previousSeconds)) flags |= kSecondsGiven;
    if (frame.screenChanged) flags |= kScreenChanged;
    if (!frame.events.empty()) flags |= kHasEvents;
    out.U8(flags);
    if (flags & kSecondsGiven) out.F32(frame.seconds);
    // Negative times are written as 0, since a cast to unsigned would make them huge.
    out.Varint(static_cast<uint64_t>(frame.realMicros < 0 ? 0 : frame.realMicros));
    if (flags & kScreenChanged) WriteScreen(out, frame.screen);
    if (flags & kHasEvents) EncodeEvents(out, frame.events);
}

bool DecodeFrame(ByteReader& in, RecordedFrame& frame, float previousSeconds) {
    const uint8_t flags = in.U8();
    // An unknown flag would mean a part this decoder cannot skip, so the frame is refused.
    if (flags & ~(kSecondsGiven | kScreenChanged | kHasEvents)) return false;
    frame.seconds = (flags & kSecondsGiven) ? in.F32() : previousSeconds;
    // Dropping the top bit keeps the result from turning negative.
    frame.realMicros = static_cast<int64_t>(in.Varint() & 0x7fffffffffffffffull);
    frame.screenChanged = (flags & kScreenChanged) != 0;
    // When the size did not change, frame.screen keeps what the caller had in it, so test
    // screenChanged before using it.
    if (frame.screenChanged && !ReadScreen(in, frame.screen)) return false;
    frame.events.clear();
    if ((flags & kHasEvents) && !DecodeEvents(in, frame.events)) return false;
    // The hash lives in a record of its own; clearing the mark keeps a reused frame from carrying
    // over an earlier one.
    frame.hasCheckpoint = false;
    return in.Ok() && in.AtEnd();
}

}  // namespace ff::recording
