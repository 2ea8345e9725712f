#pragma once
// What a glyph atlas holds: per face the glyph boxes, advances and kerning,
// and one signed-distance texture for both faces. Baked from the fonts
// (FontAtlasBaker) at build time and stored (FontAtlasFile); TextAtlas lays
// text out with it.

#include <array>
#include <cstdint>
#include <vector>

namespace ff {

inline constexpr float kAtlasBakeSize = 48.0f;  // line height the atlas is baked at
inline constexpr int kAtlasFieldReach = 6;      // bake pixels from a glyph's edge to where its field runs out
inline constexpr int kAtlasWidth = 1024;
inline constexpr int kAtlasAsciiCount = 95;                     // ' ' .. '~'
inline constexpr int kAtlasGlyphCount = kAtlasAsciiCount + 96;  // and U+00A0 .. U+00FF
// Regular, then bold.
inline constexpr const char* kAtlasFontFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

struct AtlasGlyph {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bake pixels around the pen, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // 0..1 over the texture
    bool visible = false;
};

struct AtlasFace {
    std::array<AtlasGlyph, kAtlasGlyphCount> glyphs;
    std::vector<float> kerning;  // kAtlasAsciiCount x kAtlasAsciiCount, bake pixels
    float ascent = 0, descent = 0, lineGap = 0;
};

struct TextAtlasData {
    AtlasFace faces[2];
    std::vector<uint8_t> pixels;  // one byte per texel, rows top to bottom
    int width = 0;
    int height = 0;
};

}  // namespace ff
