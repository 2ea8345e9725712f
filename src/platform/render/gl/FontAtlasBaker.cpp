/*
 * Rasterises both fonts with stb_truetype, turns each glyph into a distance field and packs the
 * fields into one atlas. Bake hands the same pixels and Shelf to BakeFace for each font, so the
 * second continues where the first stopped. Texture coordinates stay in texels until both are
 * packed, since only then is the final height known. On failure out is left partly filled.
 */
#include "platform/render/gl/FontAtlasBaker.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/render/gl/DistanceField.hpp"

namespace ff {

namespace {

// The working height during packing; Bake cuts the atlas down to what was used.
constexpr int kAtlasMaxHeight = 2048;
constexpr int kPadding = kAtlasFieldReach;  // room for the field around each glyph

// Two runs of code points lie back to back in the glyph table: index 0 is 32, and index
// kAtlasAsciiCount jumps to 160.
int CodepointOf(int glyphIndex) {
    return glyphIndex < kAtlasAsciiCount ? glyphIndex + 32 : glyphIndex - kAtlasAsciiCount + 160;
}

}  // namespace

bool FontAtlasBaker::Bake(const std::string& fontDirectory, TextAtlasData& out, std::string& error) {
    out.pixels.assign(static_cast<size_t>(kAtlasWidth) * kAtlasMaxHeight, 0);
    out.width = kAtlasWidth;
    Shelf shelf;
    for (int f = 0; f < 2; ++f) {
        if (!BakeFace(fontDirectory + "/" + kAtlasFontFiles[f], out.faces[f], shelf, out.pixels, error))
            return false;
    }
    out.height = shelf.y + shelf.rowHeight + 1;
    // Rounds up to a multiple of 4, so 101 becomes 104.
    out.height = (out.height + 3) / 4 * 4;
    // The width does not change, so dropping the tail removes whole unused rows and moves no
    // glyph.
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (AtlasFace& face : out.faces) {
        for (AtlasGlyph& g : face.glyphs) {
            g.u0 /= static_cast<float>(out.width);
            g.u1 /= static_cast<float>(out.width);
            g.v0 /= static_cast<float>(out.height);
            g.v1 /= static_cast<float>(out.height);
        }
    }
    return true;
}

bool FontAtlasBaker::BakeFace(const std::string& path, AtlasFace& face, Shelf& shelf,
                              std::vector<uint8_t>& pixels, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    // stb_truetype keeps pointing into this buffer, so it has to outlive info.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // A file that can't be opened shows up as empty data, which has to be tested before
    // stb_truetype reads the header.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "cannot read font " + path;
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kAtlasBakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Metrics come in font units; scale turns them into pixels at kAtlasBakeSize.
    face.ascent = static_cast<float>(ascent) * scale;
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(lineGap) * scale;

    std::vector<uint8_t> field;
    DistanceField distance;
    for (int i = 0; i < kAtlasGlyphCount; ++i) {
        const int cp = CodepointOf(i);
        AtlasGlyph& g = face.glyphs[static_cast<size_t>(i)];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
        // The advance is already stored by now, so a blank glyph still moves the pen but takes no
        // atlas space.
        if (x1 <= x0 || y1 <= y0) continue;  // blank glyph (space)
        const int w = x1 - x0 + 2 * kPadding, h = y1 - y0 + 2 * kPadding;
        field.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        // Drawn kPadding in from the left and top with a row stride of w, which leaves an empty
        // border for the field to fall off in.
        stbtt_MakeCodepointBitmap(&info, field.data() + kPadding * w + kPadding, x1 - x0, y1 - y0, w, scale,
                                  scale, cp);
        distance.Build(field, w, h, kPadding);
        // Glyphs go left to right in rows, one texel apart so filtering never mixes them.
        if (shelf.x + w + 1 > kAtlasWidth) {
            // The next row starts one texel below the tallest glyph of this one.
            shelf.x = 1;
            shelf.y += shelf.rowHeight + 1;
            shelf.rowHeight = 0;
        }
        const int penX = shelf.x, penY = shelf.y;
        // Has to come before the copy, which would otherwise write past the end of pixels.
        if (penY + h + 1 > kAtlasMaxHeight) {
            error = "glyph atlas overflow";
            return false;
        }
        for (int row = 0; row < h; ++row) {
            std::copy_n(field.begin() + row * w, w, pixels.begin() + (penY + row) * kAtlasWidth + penX);
        }
        g.visible = true;
        g.x0 = static_cast<float>(x0 - kPadding);
        g.x1 = static_cast<float>(x1 + kPadding);
        // Bitmap y runs down and glyph y runs up, so the signs flip and top and bottom trade
        // places. With a padding of 4, a box from y0 -30 to y1 5 gives g.y1 = 34 and g.y0 = -9.
        g.y1 = static_cast<float>(-(y0 - kPadding));
        g.y0 = static_cast<float>(-(y1 + kPadding));
        // Still in texels; Bake divides by the atlas size at the end.
        g.u0 = static_cast<float>(penX);
        g.u1 = static_cast<float>(penX + w);
        g.v0 = static_cast<float>(penY);
        g.v1 = static_cast<float>(penY + h);
        shelf.x += w + 1;
        shelf.rowHeight = std::max(shelf.rowHeight, h);
    }

    // Kerning covers ASCII pairs only, with the left character choosing the row: 'A' then 'V' is a
    // = 33, b = 54.
    face.kerning.assign(static_cast<size_t>(kAtlasAsciiCount) * kAtlasAsciiCount, 0.0f);
    for (int a = 0; a < kAtlasAsciiCount; ++a) {
        for (int b = 0; b < kAtlasAsciiCount; ++b) {
            face.kerning[static_cast<size_t>(a * kAtlasAsciiCount + b)] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info, a + 32, b + 32)) * scale;
        }
    }
    return true;
}

}  // namespace ff
