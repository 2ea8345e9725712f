#include "platform/render/gl/TextAtlas.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/render/gl/DistanceField.hpp"

namespace ff {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kPadding = TextAtlas::kFieldReach;  // room for the field around each glyph
constexpr int kQuestionMark = '?' - 32;

int CodepointOf(int glyphIndex) {
    return glyphIndex < 95 ? glyphIndex + 32 : glyphIndex - 95 + 160;
}

int GlyphIndexOf(uint32_t cp) {
    if (cp == '\t') return 0;
    if (cp >= 32 && cp <= 126) return static_cast<int>(cp - 32);
    if (cp >= 160 && cp <= 255) return static_cast<int>(cp - 160 + 95);
    return kQuestionMark;
}

// Decodes one UTF-8 sequence at `i` and steps past it; broken input gives '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    uint32_t cp = lead & (0x3Fu >> extra);
    for (; extra > 0; --extra) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

}  // namespace

bool TextAtlas::Load(const std::string& fontDirectory, std::string& error) {
    pixels_.assign(static_cast<size_t>(kAtlasWidth) * kAtlasMaxHeight, 0);
    width_ = kAtlasWidth;
    Shelf shelf;
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int f = 0; f < 2; ++f) {
        if (!Bake(fontDirectory + "/" + files[f], faces_[f], shelf, error)) return false;
    }
    height_ = shelf.y + shelf.rowHeight + 1;
    height_ = (height_ + 3) / 4 * 4;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (Face& face : faces_) {
        for (Glyph& g : face.glyphs) {
            g.u0 /= static_cast<float>(width_);
            g.u1 /= static_cast<float>(width_);
            g.v0 /= static_cast<float>(height_);
            g.v1 /= static_cast<float>(height_);
        }
    }
    return true;
}

bool TextAtlas::Bake(const std::string& path, Face& face, Shelf& shelf, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "cannot read font " + path;
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    face.ascent = static_cast<float>(ascent) * scale;
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(lineGap) * scale;

    std::vector<uint8_t> field;
    DistanceField distance;
    for (int i = 0; i < kGlyphCount; ++i) {
        const int cp = CodepointOf(i);
        Glyph& g = face.glyphs[static_cast<size_t>(i)];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) continue;  // blank glyph (space)
        const int w = x1 - x0 + 2 * kPadding, h = y1 - y0 + 2 * kPadding;
        field.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_MakeCodepointBitmap(&info, field.data() + kPadding * w + kPadding, x1 - x0, y1 - y0, w, scale,
                                  scale, cp);
        distance.Build(field, w, h, kPadding);
        // Glyphs go left to right in rows, one texel apart so filtering never mixes them.
        if (shelf.x + w + 1 > kAtlasWidth) {
            shelf.x = 1;
            shelf.y += shelf.rowHeight + 1;
            shelf.rowHeight = 0;
        }
        const int penX = shelf.x, penY = shelf.y;
        if (penY + h + 1 > kAtlasMaxHeight) {
            error = "glyph atlas overflow";
            return false;
        }
        for (int row = 0; row < h; ++row) {
            std::copy_n(field.begin() + row * w, w, pixels_.begin() + (penY + row) * kAtlasWidth + penX);
        }
        g.visible = true;
        g.x0 = static_cast<float>(x0 - kPadding);
        g.x1 = static_cast<float>(x1 + kPadding);
        g.y1 = static_cast<float>(-(y0 - kPadding));
        g.y0 = static_cast<float>(-(y1 + kPadding));
        g.u0 = static_cast<float>(penX);
        g.u1 = static_cast<float>(penX + w);
        g.v0 = static_cast<float>(penY);
        g.v1 = static_cast<float>(penY + h);
        shelf.x += w + 1;
        shelf.rowHeight = std::max(shelf.rowHeight, h);
    }

    face.kerning.assign(static_cast<size_t>(kAsciiCount) * kAsciiCount, 0.0f);
    for (int a = 0; a < kAsciiCount; ++a) {
        for (int b = 0; b < kAsciiCount; ++b) {
            face.kerning[static_cast<size_t>(a * kAsciiCount + b)] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info, a + 32, b + 32)) * scale;
        }
    }
    return true;
}

float TextAtlas::Kerning(const Face& face, int left, int right) const {
    if (left < 0 || left >= kAsciiCount || right >= kAsciiCount) return 0.0f;
    return face.kerning[static_cast<size_t>(left * kAsciiCount + right)];
}

float TextAtlas::LineWidth(const Face& face, std::string_view line) const {
    float width = 0.0f;
    int previous = -1;
    for (size_t i = 0; i < line.size();) {
        const int g = GlyphIndexOf(NextCodepoint(line, i));
        width += Kerning(face, previous, g) + face.glyphs[static_cast<size_t>(g)].advance;
        previous = g;
    }
    return width;
}

TextSize TextAtlas::Measure(std::string_view text, float size, bool bold) const {
    const Face& face = faces_[bold ? 1 : 0];
    const float s = size / kBakeSize;
    float widest = 0.0f;
    int lines = 0;
    for (size_t start = 0; start <= text.size(); ++lines) {
        const size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, LineWidth(face, text.substr(start, end - start)) * s);
        start = end + 1;
    }
    const float advance = (face.ascent - face.descent + face.lineGap) * s;
    return {widest, size + static_cast<float>(lines - 1) * advance};
}

void TextAtlas::Layout(const UiTextDraw& text, std::vector<GlyphQuad>& out) const {
    const Face& face = faces_[text.bold ? 1 : 0];
    const float s = text.size / kBakeSize;
    const TextSize block = Measure(text.text, text.size, text.bold);
    const float advance = (face.ascent - face.descent + face.lineGap) * s;
    const float top = text.y + (text.height + block.height) * 0.5f;
    // Whole-pixel baselines keep small text crisp.
    float baseline = std::round(top - face.ascent * s);
    const std::string_view all = text.text;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        const float width = LineWidth(face, line) * s;
        float pen = text.x;
        if (text.align == TextAlign::Center) pen += (text.width - width) * 0.5f;
        if (text.align == TextAlign::Right) pen += text.width - width;
        pen = std::round(pen);
        int previous = -1;
        for (size_t i = 0; i < line.size();) {
            const int gi = GlyphIndexOf(NextCodepoint(line, i));
            const Glyph& g = face.glyphs[static_cast<size_t>(gi)];
            pen += Kerning(face, previous, gi) * s;
            if (g.visible) {
                out.push_back({pen + g.x0 * s, baseline + g.y0 * s, pen + g.x1 * s, baseline + g.y1 * s, g.u0,
                               g.v0, g.u1, g.v1});
            }
            pen += g.advance * s;
            previous = gi;
        }
        baseline -= advance;
        start = end + 1;
    }
}

}  // namespace ff
