#pragma once
// Signed-distance glyph atlas of the regular and bold UI fonts (printable
// ASCII and Latin-1), baked once at start-up, and the text layout that goes
// with it. One bake serves every size: the UI shader sharpens the distance
// field at whatever scale it is drawn. Unknown characters show as '?'.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderFrame.hpp"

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
    static constexpr float kBakeSize = 64.0f;  // line height the atlas is baked at
    static constexpr int kFieldReach = 8;      // bake pixels from a glyph's edge to where its field runs out

    bool Load(const std::string& fontDirectory, std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }  // one byte per texel
    void ReleasePixels() { pixels_ = {}; }

    // `size` is the pixel height of a line; lines break at '\n'.
    TextSize Measure(std::string_view text, float size, bool bold) const;
    // Appends the glyphs of `text` aligned inside its label rectangle, the block
    // of lines centred vertically.
    void Layout(const UiTextDraw& text, std::vector<GlyphQuad>& out) const;

  private:
    static constexpr int kAsciiCount = 95;                // ' ' .. '~'
    static constexpr int kGlyphCount = kAsciiCount + 96;  // and U+00A0 .. U+00FF

    struct Glyph {
        float advance = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bake pixels around the pen, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool visible = false;
    };
    struct Face {
        std::array<Glyph, kGlyphCount> glyphs;
        std::vector<float> kerning;  // kAsciiCount x kAsciiCount, bake pixels
        float ascent = 0, descent = 0, lineGap = 0;
    };

    struct Shelf {
        int x = 1, y = 1, rowHeight = 0;  // the next free spot in the atlas
    };

    bool Bake(const std::string& path, Face& face, Shelf& shelf, std::string& error);
    float LineWidth(const Face& face, std::string_view line) const;
    float Kerning(const Face& face, int left, int right) const;

    Face faces_[2];  // regular, bold
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ff
