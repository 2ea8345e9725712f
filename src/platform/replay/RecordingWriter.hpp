#pragma once
// Writes a recording file record by record, each one handed to the system
// at once (a flush per record), so a process killed at any moment leaves a
// file that is whole up to its last complete record. Nothing is synced to
// the disk: surviving a crash of the program is the aim, not a power cut.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/replay/RecordingFormat.hpp"

namespace ff {

class RecordingWriter {
    struct Private {
        explicit Private() = default;
    };

  public:
    // Creates (or replaces) the file and writes the preamble and the header.
    // Null, with the reason, when that fails.
    static std::unique_ptr<RecordingWriter> Create(const std::string& path, const RecordingHeader& header,
                                                   std::string& error);
    RecordingWriter(Private, std::FILE* file, std::string path);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Frames `payload` as one record of `kind`, writes and flushes it. False
    // once a write has failed (the file stays whole up to the record before).
    bool Write(RecordKind kind, const std::vector<uint8_t>& payload);

    const std::string& Path() const { return path_; }
    uint64_t Bytes() const { return bytes_; }
    bool Failed() const { return failed_; }

  private:
    std::FILE* file_;
    std::string path_;
    std::vector<uint8_t> record_;  // keeps its capacity from record to record
    uint64_t bytes_ = 0;
    bool failed_ = false;
};

}  // namespace ff
