#pragma once
// Linked shader programs kept on disk between runs, where the driver hands
// them out (glGetProgramBinary: GL 4.1 / GLES 3.0; never in WebGL2, where the
// cache simply stays off). Loading a kept program skips the driver's shader
// compiler, whose first use alone costs a software renderer tens of
// milliseconds.
//
// One file per program, named by the hash of its key: the renderer and
// driver version strings and the program's source. A file is only used when
// its header, key and payload checksum all match, and the driver accepts the
// binary; anything else (another driver, changed source, a damaged or cut
// file) is ignored and overwritten by the program compiled from source.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl/GlFunctions.hpp"

namespace ff {

// The file's bytes: magic, file version, key, binary format, payload, and a
// checksum of all of them. Kept apart from GL so damage handling is testable anywhere.
std::string EncodeProgramBinary(std::string_view key, uint32_t format, std::string_view payload);
// False for anything but an intact file of exactly this key.
bool DecodeProgramBinary(std::string_view file, std::string_view key, uint32_t& format, std::string& payload);
// The key an intact file was kept under; empty for a damaged one.
std::string ProgramBinaryKey(std::string_view file);

class GlProgramCache {
  public:
    // `folder` empty, or a driver without binary formats: the cache is off.
    GlProgramCache(const GlFunctions& gl, std::string folder, std::string driver);

    bool On() const { return on_; }
    // The key of a program built from these sources on this driver.
    std::string Key(std::string_view source) const;
    // Gives `program` the kept binary of `key`; false (program untouched or
    // unlinked) when there is none usable.
    bool Load(GLuint program, const std::string& key) const;
    // Keeps the binary of the linked `program` (linked with the retrievable
    // hint) under `key`. A failure to write costs the next start only time.
    void Store(GLuint program, const std::string& key) const;

  private:
    std::string PathOf(const std::string& key) const;

    const GlFunctions& gl_;
    std::string folder_;
    std::string driver_;
    bool on_ = false;
};

}  // namespace ff
