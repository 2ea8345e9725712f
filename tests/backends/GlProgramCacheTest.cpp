/*
 * Checks in memory, with no GL context, that an encoded program binary decodes only when its bytes
 * are intact and its key matches exactly.
 */
#include "platform/render/gl/GlProgramCache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ff {
namespace {

// The text before the newline names the driver and the digits after it follow the shader source;
// the refusal test varies one side at a time.
const std::string kKey = "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe\n0123456789abcdef";

TEST(GlProgramCacheFile, AnIntactFileGivesBackItsBinary) {
    // The explicit length keeps the embedded NUL: 6 + 1 + 5 = 12 bytes, where a plain literal
    // would stop at 6.
    const std::string file = EncodeProgramBinary(kKey, 0x8741, std::string("binary\0bytes", 12));
    uint32_t format = 0;
    std::string payload;
    ASSERT_TRUE(DecodeProgramBinary(file, kKey, format, payload));
    EXPECT_EQ(format, 0x8741u);
    EXPECT_EQ(payload, std::string("binary\0bytes", 12));
    EXPECT_EQ(ProgramBinaryKey(file), kKey);
}

TEST(GlProgramCacheFile, StaleOrDamagedFilesAreRefused) {
    const std::string file = EncodeProgramBinary(kKey, 7, "the linked program");
    uint32_t format = 0;
    std::string payload;
    // Another driver, another driver version, changed shader source.
    const std::string others[] = {"4.5 / other renderer\n0123456789abcdef",
                                  "4.5 (Core Profile) Mesa 23.0.0 / llvmpipe\n0123456789abcdef",
                                  "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe\nfedcba9876543210", ""};
    for (const std::string& other : others) {
        EXPECT_FALSE(DecodeProgramBinary(file, other, format, payload)) << other;
    }
    // Cut short anywhere, or one byte longer.
    for (size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(DecodeProgramBinary(file.substr(0, size), kKey, format, payload)) << size;
    EXPECT_FALSE(DecodeProgramBinary(file + "x", kKey, format, payload));
    // Any one byte changed: header, key, format, payload or checksum.
    for (size_t i = 0; i < file.size(); ++i) {
        std::string damaged = file;
        // Flipping one bit guarantees a different byte, e.g. 'a' (0x61) becomes 'A' (0x41).
        damaged[i] = static_cast<char>(damaged[i] ^ 0x20);
        EXPECT_FALSE(DecodeProgramBinary(damaged, kKey, format, payload)) << "byte " << i;
        // Reading the key must check the whole file too, so payload damage also yields an empty
        // key.
        EXPECT_EQ(ProgramBinaryKey(damaged), "") << "byte " << i;
    }
    // An empty payload is refused even though the key matches.
    EXPECT_FALSE(
        DecodeProgramBinary(EncodeProgramBinary(kKey, 7, ""), kKey, format, payload));  // nothing kept
}

}  // namespace
}  // namespace ff
