#pragma once
// Rasterises the two UI fonts' glyphs (printable ASCII and Latin-1) and turns
// them into one signed-distance atlas. Tens of milliseconds: the build does it
// once (fistfight-bake-font); the game only when the baked file is missing or
// was baked from other fonts.

#include <string>
#include <vector>

#include "platform/render/gl/TextAtlasData.hpp"

namespace ff {

class FontAtlasBaker {
  public:
    // `fontDirectory` holds kAtlasFontFiles.
    static bool Bake(const std::string& fontDirectory, TextAtlasData& out, std::string& error);

  private:
    struct Shelf {
        int x = 1, y = 1, rowHeight = 0;  // the next free spot in the atlas
    };
    static bool BakeFace(const std::string& path, AtlasFace& face, Shelf& shelf, std::vector<uint8_t>& pixels,
                         std::string& error);
};

}  // namespace ff
