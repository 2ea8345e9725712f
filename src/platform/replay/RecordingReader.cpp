/*
 * Loads a recording into memory and walks it once, record by record, checking framing, checksum
 * and contents before anything is accepted. Scan keeps a small span per frame instead of the
 * decoded frame, and ReadFrame decodes a frame again from its span on request. Every outcome other
 * than a whole file goes through Fail, which cuts the frame list back to the part before the
 * problem and words the message. A damaged or cut-short file can therefore still be replayed up to
 * that point.
 */
#include "platform/replay/RecordingReader.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/replay/RecordingBytes.hpp"

namespace ff {

namespace {

std::string Plural(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

RecordingReader RecordingReader::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RecordingReader reader;
        reader.name_ = path;
        // Taken right after the failed open, before another call can change errno.
        reader.Fail(Status::Unreadable, 1, std::string("cannot read the file: ") + std::strerror(errno));
        return reader;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path);
}

RecordingReader RecordingReader::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    RecordingReader reader;
    reader.name_ = std::move(name);
    // The bytes must be in place before Scan. Spans hold offsets into them, not pointers, so they
    // stay valid when the reader is moved.
    reader.bytes_ = std::move(bytes);
    reader.Scan();
    return reader;
}

// `frame` is the first frame that cannot be used. With 10 frames read and a problem at frame 8,
// frames 8 to 10 are dropped and 7 stay playable; at frame 1 nothing is left.
void RecordingReader::Fail(Status status, int64_t frame, const std::string& what) {
    status_ = status;
    if (frame < 1) frame = 1;
    if (static_cast<int64_t>(frames_.size()) >= frame) frames_.resize(static_cast<size_t>(frame - 1));
    // Counted anew, because the dropped frames may have had checkpoints.
    checkpoints_ = 0;
    for (const FrameSpan& f : frames_)
        checkpoints_ += f.hasCheckpoint ? 1 : 0;
    end_.reset();
    const int64_t playable = frame - 1;
    const std::string rest = playable == 0
                                 ? "nothing to replay"
                                 : "replaying the " + Plural(playable, "frame", "frames") + " before it";
    switch (status) {
        case Status::Whole:
            problem_.clear();
            return;
        case Status::CutShort:
            problem_ = name_ + ": cut short at frame " + std::to_string(frame) + " (" + what + "); " + rest;
            return;
        case Status::Damaged:
            problem_ = name_ + ": damaged at frame " + std::to_string(frame) + " (" + what + "); " + rest;
            return;
        case Status::Unreadable:
            problem_ = name_ + ": " + what + "; nothing to replay";
            return;
    }
}

void RecordingReader::Scan() {
    const uint8_t* data = bytes_.data();
    const size_t size = bytes_.size();
    if (size < sizeof kRecordingMagic || std::memcmp(data, kRecordingMagic, sizeof kRecordingMagic) != 0)
        return Fail(Status::Unreadable, 1, "not a recording (it does not start with the recording mark)");
    if (size < kRecordingPreambleSize) return Fail(Status::Unreadable, 1, "cut short before its header");
    // Low byte first: the bytes 1 and 0 give version 1.
    const uint16_t version = static_cast<uint16_t>(data[6] | (data[7] << 8));
    if (version != kRecordingFormatVersion)
        return Fail(Status::Unreadable, 1,
                    "recorded in format version " + std::to_string(version) + ", this game reads version " +
                        std::to_string(kRecordingFormatVersion) + " (no frame from 1 on can be read)");

    size_t pos = kRecordingPreambleSize;
    bool haveHeader = false;
    // Carries each frame's seconds to the next, starting from the same 0 as the recorder.
    float previousSeconds = 0.0f;
    RecordedFrame scratch;
    while (true) {
        // The frame a problem here belongs to: the next one, or for a
        // checkpoint the one it checks.
        const int64_t nextFrame = static_cast<int64_t>(frames_.size()) + 1;
        if (pos == size) {
            if (!haveHeader) return Fail(Status::Unreadable, 1, "cut short before its header");
            // Ending exactly between records is still a cut-off, as a finished session closes with
            // an End record.
            return Fail(Status::CutShort, nextFrame, "no closing record: the session crashed or was killed");
        }
        ByteReader framing(data + pos, size - pos);
        const uint64_t length = framing.Varint();
        const uint8_t check = framing.U8();
        if (!framing.Ok()) {
            if (!haveHeader) return Fail(Status::Unreadable, 1, "cut short inside its header");
            // A varint takes up to 10 bytes and the check byte one more, so with fewer than 11
            // left the file may just have ended. With 11 or more, the varint itself must be
            // malformed.
            if (size - pos < 11) return Fail(Status::CutShort, nextFrame, "the file ends inside a record");
            return Fail(Status::Damaged, nextFrame, "a record's length is unreadable");
        }
        // Checked before the length is used: a damaged length could otherwise reach past the end
        // and pass for a cut-off tail. The upper bound also keeps length + 4 from overflowing, and
        // refusing 0 guarantees a kind byte.
        if (check != recording::LengthCheck(length) || length == 0 || length > kMaxRecordSize)
            return Fail(haveHeader ? Status::Damaged : Status::Unreadable, nextFrame,
                        haveHeader ? "a record's length fails its check" : "the header is damaged");
        const size_t start = pos + framing.Position();
        if (size - start < length + 4) {
            if (!haveHeader) return Fail(Status::Unreadable, 1, "cut short inside its header");
            return Fail(Status::CutShort, nextFrame, "the file ends inside a record");
        }
        ByteReader tail(data + start + length, 4);
        // The checksum covers the kind byte and the payload, but not the length, which has its own
        // check.
        if (Crc32(data + start, length) != tail.U32())
            return Fail(haveHeader ? Status::Damaged : Status::Unreadable, nextFrame,
                        haveHeader ? "checksum mismatch" : "the header is damaged (checksum mismatch)");
        const auto kind = static_cast<RecordKind>(data[start]);
        const uint8_t* payload = data + start + 1;
        const size_t payloadSize = length - 1;
        ByteReader in(payload, payloadSize);
        pos = start + length + 4;

        if (!haveHeader) {
            // The first record has to be the header. A second header later on falls to the default
            // case below and counts as damage.
            if (kind != RecordKind::Header || !recording::DecodeHeader(in, header_))
                return Fail(Status::Unreadable, 1, "the header is damaged (unreadable contents)");
            haveHeader = true;
            continue;
        }
        switch (kind) {
            case RecordKind::Frame:
                if (!recording::DecodeFrame(in, scratch, previousSeconds))
                    return Fail(Status::Damaged, nextFrame, "unreadable frame contents");
                // The seconds before this frame are stored with it, so ReadFrame can decode any
                // frame without going through the earlier ones.
                frames_.push_back({static_cast<size_t>(payload - data), payloadSize, previousSeconds});
                previousSeconds = scratch.seconds;
                break;
            case RecordKind::Checkpoint: {
                const uint64_t frame = in.Varint();
                const uint64_t hash = in.U64();
                // A checkpoint must follow directly on the frame it names, and a frame can have
                // one at most. After 5 frames, one that names 4 is refused.
                if (!in.Ok() || !in.AtEnd() || frame != frames_.size() || frames_.empty() ||
                    frames_.back().hasCheckpoint)
                    return Fail(Status::Damaged, nextFrame - 1, "a checkpoint out of place");
                frames_.back().hasCheckpoint = true;
                frames_.back().checkpoint = hash;
                ++checkpoints_;
                break;
            }
            case RecordKind::End: {
                RecordedEnd end;
                end.frames = static_cast<int64_t>(in.Varint());
                const bool eventsOk = recording::DecodeEvents(in, end.events);
                end.hash = in.U64();
                // The frame count must match the frames found, which catches whole records missing
                // from the middle.
                if (!eventsOk || !in.Ok() || !in.AtEnd() ||
                    end.frames != static_cast<int64_t>(frames_.size()))
                    return Fail(Status::Damaged, nextFrame, "the closing record is unreadable");
                // pos already stands behind this record, so anything left over is extra data.
                if (pos != size) return Fail(Status::Damaged, nextFrame, "data after the closing record");
                end_ = std::move(end);
                status_ = Status::Whole;
                return;
            }
            default:
                return Fail(Status::Damaged, nextFrame,
                            "unknown record kind " + std::to_string(static_cast<int>(kind)));
        }
    }
}

// `number` counts from 1 and must not exceed the number of frames kept; it is not checked here.
void RecordingReader::ReadFrame(int64_t number, RecordedFrame& frame) const {
    const FrameSpan& span = frames_[static_cast<size_t>(number - 1)];
    ByteReader in(bytes_.data() + span.offset, span.size);
    // The result can be ignored because Scan has decoded these same bytes with the same previous
    // seconds.
    recording::DecodeFrame(in, frame, span.previousSeconds);
    // Set after decoding: the payload holds no frame number, and DecodeFrame clears the checkpoint
    // mark.
    frame.number = number;
    frame.hasCheckpoint = span.hasCheckpoint;
    frame.checkpoint = span.checkpoint;
}

}  // namespace ff
