/*
 * Moves linked programs between GL and checksummed files. Store fetches a binary,
 * EncodeProgramBinary lays it out and the result goes to a path hashed from the key; Load reads
 * that path, DecodeProgramBinary checks the bytes and the payload goes back to GL. ReadFile is the
 * one parser, shared by decoding and ProgramBinaryKey. The constructor decides on_ once, and while
 * it is false Load and Store do nothing.
 */
#include "platform/render/gl/GlProgramCache.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ff {

namespace {

constexpr char kProgramFileMagic[4] = {'F', 'F', 'P', 'B'};
// ReadFile rejects any other number, so raise this when the layout changes and old files are
// simply passed over.
constexpr uint32_t kFileVersion = 1;
// 64 MiB (67,108,864 bytes), applied both when storing and when reading, which also keeps the size
// within GLsizei.
constexpr size_t kMaxPayload = 64u << 20;

// Serves for file names, keys and checksums alike, so a change here makes every kept file
// unusable. The unsigned cast stops bytes from 0x80 up being sign-extended into the high bits; the
// multiplication is meant to wrap.
uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Zero-padded to 16 digits, so 255 becomes "00000000000000ff"; the 17th char is the terminator.
std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Low byte first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutU64(std::string& out, uint64_t v) {
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}

// Reads little-endian numbers off the front of `in`; false past its end.
struct ProgramFileReader {
    std::string_view in;
    bool U32(uint32_t& v) {
        if (in.size() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(in[static_cast<size_t>(i)])) << (8 * i);
        in.remove_prefix(4);
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t lo = 0, hi = 0;
        if (!U32(lo) || !U32(hi)) return false;
        v = lo | (static_cast<uint64_t>(hi) << 32);
        return true;
    }
    // `out` points into the caller's buffer rather than owning a copy, and a request past the end
    // consumes nothing.
    bool Bytes(size_t n, std::string_view& out) {
        if (in.size() < n) return false;
        out = in.substr(0, n);
        in.remove_prefix(n);
        return true;
    }
};

}  // namespace

// Fixed fields take 28 bytes: four each for magic, version, key size, format and payload size,
// plus eight for the checksum. A 10-byte key with a 100-byte payload gives 138 bytes.
std::string EncodeProgramBinary(std::string_view key, uint32_t format, std::string_view payload) {
    std::string out(kProgramFileMagic, sizeof(kProgramFileMagic));
    PutU32(out, kFileVersion);
    PutU32(out, static_cast<uint32_t>(key.size()));
    out.append(key);
    PutU32(out, format);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out.append(payload);
    PutU64(out, Fnv1a(out));  // over everything before it: any changed byte shows
    return out;
}

namespace {

// The key of an intact file (checksum right, sizes consistent); false otherwise.
bool ReadFile(std::string_view file, std::string_view& key, uint32_t& format, std::string_view& payload) {
    if (file.size() < 8) return false;
    ProgramFileReader tail{file.substr(file.size() - 8)};
    uint64_t checksum = 0;
    if (!tail.U64(checksum)) return false;
    const std::string_view body = file.substr(0, file.size() - 8);
    // Checked before any field is parsed, so the sizes read below come from a body that matches
    // its checksum.
    if (Fnv1a(body) != checksum) return false;
    ProgramFileReader r{body};
    std::string_view magic;
    uint32_t version = 0, keySize = 0, size = 0;
    if (!r.Bytes(sizeof(kProgramFileMagic), magic) ||
        std::memcmp(magic.data(), kProgramFileMagic, sizeof(kProgramFileMagic)) != 0)
        return false;
    if (!r.U32(version) || version != kFileVersion) return false;
    if (!r.U32(keySize) || !r.Bytes(keySize, key)) return false;
    if (!r.U32(format) || !r.U32(size) || size == 0 || size > kMaxPayload) return false;
    // Bytes left over after the payload make the file invalid too.
    return r.Bytes(size, payload) && r.in.empty();
}

}  // namespace

// Comparing the whole stored key catches two keys whose hashes share a file name. The outputs are
// written only on success.
bool DecodeProgramBinary(std::string_view file, std::string_view key, uint32_t& format,
                         std::string& payload) {
    std::string_view storedKey, bytes;
    uint32_t storedFormat = 0;
    if (!ReadFile(file, storedKey, storedFormat, bytes) || storedKey != key) return false;
    format = storedFormat;
    payload.assign(bytes);
    return true;
}

std::string ProgramBinaryKey(std::string_view file) {
    std::string_view key, payload;
    uint32_t format = 0;
    return ReadFile(file, key, format, payload) ? std::string(key) : std::string();
}

GlProgramCache::GlProgramCache(const GlFunctions& gl, std::string folder, std::string driver)
    : gl_(gl), folder_(std::move(folder)), driver_(std::move(driver)) {
    GLint formats = 0;
    // The entry points may be absent, so they are tested before the driver is asked for its
    // formats.
    if (!folder_.empty() && gl_.programBinary && gl_.getProgramBinary && gl_.programParameteri) {
        gl_.getIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    }
    on_ = formats > 0;
}

// The source length goes in beside its hash, so two sources of different length get different keys
// even if their hashes collide.
std::string GlProgramCache::Key(std::string_view source) const {
    return driver_ + "\n" + Hex(Fnv1a(source)) + Hex(source.size());
}

std::string GlProgramCache::PathOf(const std::string& key) const {
    return folder_ + "/" + Hex(Fnv1a(key)) + ".bin";
}

bool GlProgramCache::Load(GLuint program, const std::string& key) const {
    if (!on_) return false;
    std::ifstream in(PathOf(key), std::ios::binary);
    if (!in) return false;
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t format = 0;
    std::string payload;
    if (!DecodeProgramBinary(file, key, format, payload)) return false;
    gl_.programBinary(program, format, payload.data(), static_cast<GLsizei>(payload.size()));
    GLint linked = 0;
    // GL reports whether it took the binary through the link status, just as after a normal link.
    gl_.getProgramiv(program, GL_LINK_STATUS, &linked);
    // A refused binary leaves an error behind; the program is built from source instead.
    for (int i = 0; i < 8 && gl_.getError() != GL_NO_ERROR; ++i) {
    }
    return linked != 0;
}

void GlProgramCache::Store(GLuint program, const std::string& key) const {
    if (!on_) return;
    GLint length = 0;
    gl_.getProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<size_t>(length) > kMaxPayload) return;
    std::string payload(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    GLenum format = 0;
    gl_.getProgramBinary(program, length, &written, &format, payload.data());
    if (gl_.getError() != GL_NO_ERROR || written <= 0) return;
    // The driver may write fewer bytes than it announced; the unused tail must not reach the file.
    payload.resize(static_cast<size_t>(written));
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return;
    // Written beside and renamed over, so a reader never meets half a file.
    const std::string path = PathOf(key);
    // Sits in the same folder as the final file, so the rename stays within one file system.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out << EncodeProgramBinary(key, format, payload);
        // Flushing brings out a write error, such as a full disk, before the rename can replace a
        // good file.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The stream's scope has ended by now, so the file is closed before it is renamed.
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace ff
