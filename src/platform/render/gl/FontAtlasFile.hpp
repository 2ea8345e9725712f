#pragma once
// The baked glyph atlas on disk, beside the fonts it came from. The file
// carries a hash of those fonts and of the bake settings; a file baked from
// other fonts or settings (or damaged, or of another format) is not used.
//
// Layout, little-endian: "FFATLAS" + format byte, the 64-bit source hash,
// width and height (32-bit), then per face ascent, descent, line gap, the
// glyphs (advance, box, texture box as floats, a visible byte) and the kerning
// table, then the texels.

#include <cstdint>
#include <string>

#include "platform/render/gl/TextAtlasData.hpp"

namespace ff {

class FontAtlasFile {
  public:
    static constexpr const char* kFileName = "ui-font.atlas";

    // Hash of the bake settings and of the font files in `fontDirectory`;
    // false when a font cannot be read.
    static bool SourceHash(const std::string& fontDirectory, uint64_t& hash);

    static bool Write(const std::string& path, const TextAtlasData& data, uint64_t sourceHash,
                      std::string& error);
    // Reads `path` into `data` when it is whole, of this format, and (unless
    // `expectedHash` is null: no fonts to check against) baked from that source.
    static bool Read(const std::string& path, const uint64_t* expectedHash, TextAtlasData& data,
                     std::string& error);
};

}  // namespace ff
