#pragma once
// Signed-distance glyph atlas of the regular and bold UI fonts (printable
// ASCII and Latin-1), baked when the game is built, and the text layout that
// goes with it. One bake serves every size: the UI shader sharpens the distance
// field at whatever scale it is drawn. Unknown characters show as '?'.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/gl/TextAtlasData.hpp"

namespace ff {

struct TextSize {
    float width = 0;   // widest line, pixels
    float height = 0;  // from the first line's top to the last line's bottom
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels from the bottom-left; y0 is the bottom edge
    float u0, v0, u1, v1;  // atlas coordinates; v0 belongs to y1 (the top)
};

class TextAtlas {
  public:
    static constexpr float kBakeSize = kAtlasBakeSize;
    static constexpr int kFieldReach = kAtlasFieldReach;

    // Takes the baked atlas in `fontDirectory` (FontAtlasFile::kFileName) when
    // it was baked from the fonts there (or there are no fonts to check it
    // against), else bakes from the fonts. `usedBakedFile` says which.
    bool Load(const std::string& fontDirectory, std::string& error, bool* usedBakedFile = nullptr);

    int Width() const { return data_.width; }
    int Height() const { return data_.height; }
    const std::vector<uint8_t>& Pixels() const { return data_.pixels; }  // one byte per texel
    void ReleasePixels() { data_.pixels = {}; }

    // `size` is the pixel height of a line; lines break at '\n'.
    TextSize Measure(std::string_view text, float size, bool bold) const;
    // Appends the glyphs of `text` aligned inside its label rectangle, the block
    // of lines centred vertically.
    void Layout(const UiTextDraw& text, std::vector<GlyphQuad>& out) const;

  private:
    float LineWidth(const AtlasFace& face, std::string_view line) const;
    float Kerning(const AtlasFace& face, int left, int right) const;

    TextAtlasData data_;
};

}  // namespace ff
