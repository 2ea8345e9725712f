/*
 * Loads the glyph atlas, from the baked file or by baking the fonts, and places text with it.
 * Measure and Layout decode UTF-8, map each character to a glyph index and add up advances and
 * kerning in bake pixels, scaled by the wanted size over the bake size. Load must have succeeded
 * first, as both index the face tables it fills.
 */
#include "platform/render/gl/TextAtlas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/FontAtlasBaker.hpp"
#include "platform/render/gl/FontAtlasFile.hpp"

namespace ff {

namespace {

constexpr int kQuestionMark = '?' - 32;

// Maps a code point to its slot: ASCII takes 0 to 94 and Latin-1 follows from 95, so 'A' (65)
// gives 33 and U+00E9 (233) gives 168. A tab shares the space's slot, and the fallback keeps every
// result inside the glyph table.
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
    // The mask keeps the lead byte's payload: for C3 A9 it is 1F, leaving 3, and the next byte
    // makes 3 * 64 + 41 = 233.
    uint32_t cp = lead & (0x3Fu >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so C3 followed by 'A' yields '?' and then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

}  // namespace

bool TextAtlas::Load(const std::string& fontDirectory, std::string& error, bool* usedBakedFile) {
    uint64_t hash = 0;
    const bool fontsFound = FontAtlasFile::SourceHash(fontDirectory, hash);
    std::string fileError;
    const bool baked = FontAtlasFile::Read(fontDirectory + "/" + FontAtlasFile::kFileName,
                                           fontsFound ? &hash : nullptr, data_, fileError);
    if (usedBakedFile) *usedBakedFile = baked;
    if (baked) return true;
    if (!fontsFound) {
        // With no fonts to bake from, the file's own error is the one to report.
        error = fileError;
        return false;
    }
    return FontAtlasBaker::Bake(fontDirectory, data_, error);
}

float TextAtlas::Kerning(const AtlasFace& face, int left, int right) const {
    // A left index of -1 marks the start of a line; the table covers ASCII pairs only, so Latin-1
    // glyphs get no kerning.
    if (left < 0 || left >= kAtlasAsciiCount || right >= kAtlasAsciiCount) return 0.0f;
    return face.kerning[static_cast<size_t>(left * kAtlasAsciiCount + right)];
}

float TextAtlas::LineWidth(const AtlasFace& face, std::string_view line) const {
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
    const AtlasFace& face = data_.faces[bold ? 1 : 0];
    const float s = size / kBakeSize;
    float widest = 0.0f;
    int lines = 0;
    // The <= makes empty text count as one line and a trailing '\n' add an empty one; the last
    // line's end is clamped to the text size, which then ends the loop.
    for (size_t start = 0; start <= text.size(); ++lines) {
        const size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, LineWidth(face, text.substr(start, end - start)) * s);
        start = end + 1;
    }
    const float advance = (face.ascent - face.descent + face.lineGap) * s;
    return {widest, size + static_cast<float>(lines - 1) * advance};
}

void TextAtlas::Layout(const UiTextDraw& text, std::vector<GlyphQuad>& out) const {
    const AtlasFace& face = data_.faces[text.bold ? 1 : 0];
    const float s = text.size / kBakeSize;
    const TextSize block = Measure(text.text, text.size, text.bold);
    const float advance = (face.ascent - face.descent + face.lineGap) * s;
    // With y pointing up, a label at 100 of height 40 holding a block of 20 has its top at 130.
    const float top = text.y + (text.height + block.height) * 0.5f;
    // Whole-pixel baselines keep small text crisp.
    float baseline = std::round(top - face.ascent * s);
    const std::string_view all = text.text;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        const float width = LineWidth(face, line) * s;
        float pen = text.x;
        // A line wider than its label gives a negative shift and overhangs both sides equally.
        if (text.align == TextAlign::Center) pen += (text.width - width) * 0.5f;
        if (text.align == TextAlign::Right) pen += text.width - width;
        pen = std::round(pen);
        int previous = -1;
        for (size_t i = 0; i < line.size();) {
            const int gi = GlyphIndexOf(NextCodepoint(line, i));
            const AtlasGlyph& g = face.glyphs[static_cast<size_t>(gi)];
            // Kerning moves the pen before the glyph is placed, adding up just as LineWidth does,
            // so alignment matches what is drawn.
            pen += Kerning(face, previous, gi) * s;
            // Invisible glyphs emit no quad but still advance the pen.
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
