/*
 * Builds a recording from a short preamble followed by framed records, the header first. Create
 * opens the file and hands it to the writer; later records go through Write, which assembles each
 * one in a reused buffer, then writes and flushes it.
 */
#include "platform/replay/RecordingWriter.hpp"

#include <cerrno>
#include <cstring>

#include "platform/replay/RecordingBytes.hpp"

namespace ff {

std::unique_ptr<RecordingWriter> RecordingWriter::Create(const std::string& path,
                                                         const RecordingHeader& header, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    // From here on the writer owns the file, so the failure return below also closes it.
    auto writer = std::make_unique<RecordingWriter>(Private{}, file, path);
    std::vector<uint8_t> preamble(kRecordingMagic, kRecordingMagic + sizeof kRecordingMagic);
    preamble.push_back(static_cast<uint8_t>(kRecordingFormatVersion & 0xff));
    preamble.push_back(static_cast<uint8_t>(kRecordingFormatVersion >> 8));
    std::vector<uint8_t> payload;
    ByteWriter out(payload);
    recording::EncodeHeader(out, header);
    // The preamble must come first; the flush inside Write pushes it out together with the header.
    const bool ok = std::fwrite(preamble.data(), 1, preamble.size(), file) == preamble.size() &&
                    writer->Write(RecordKind::Header, payload);
    if (!ok) {
        error = "cannot write the recording \"" + path + "\"";
        return nullptr;
    }
    writer->bytes_ += preamble.size();
    return writer;
}

RecordingWriter::RecordingWriter(Private, std::FILE* file, std::string path)
    : file_(file), path_(std::move(path)) {
    record_.reserve(4096);
}

RecordingWriter::~RecordingWriter() {
    std::fclose(file_);
}

bool RecordingWriter::Write(RecordKind kind, const std::vector<uint8_t>& payload) {
    if (failed_) return false;
    // The length counts the kind byte but not the checksum: a payload of 3 bytes gives 4.
    const uint64_t length = payload.size() + 1;
    record_.clear();
    ByteWriter out(record_);
    out.Varint(length);
    out.U8(recording::LengthCheck(length));
    // The checksum covers the kind and payload only; the length has its own check byte.
    const size_t checked = record_.size();
    out.U8(static_cast<uint8_t>(kind));
    record_.insert(record_.end(), payload.begin(), payload.end());
    out.U32(Crc32(record_.data() + checked, record_.size() - checked));
    if (std::fwrite(record_.data(), 1, record_.size(), file_) != record_.size() || std::fflush(file_) != 0) {
        // Part of the record may have reached the file, so nothing may be appended after it.
        failed_ = true;
        return false;
    }
    bytes_ += record_.size();
    return true;
}

}  // namespace ff
