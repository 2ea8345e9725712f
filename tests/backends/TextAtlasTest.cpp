// The glyph atlas baked at build time, and what the game does when the baked
// file does not match the fonts beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameProcess.hpp"
#include "platform/render/gl/FontAtlasBaker.hpp"
#include "platform/render/gl/FontAtlasFile.hpp"
#include "platform/render/gl/TextAtlas.hpp"

namespace ff {
namespace {

using test::TempFolder;

std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void CopyFonts(const TempFolder& dir) {
    for (const char* font : kAtlasFontFiles)
        std::filesystem::copy_file(std::string(FF_FONT_DIR) + "/" + font, dir / font);
}

// Layout depends on every glyph box, advance and kerning pair it touches.
void ExpectSameLayout(const TextAtlas& a, const TextAtlas& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (const bool bold : {false, true}) {
        UiTextDraw text;
        text.text = "AVAWAY To 1234 \xc3\xa9\xc3\x9f ?";
        text.size = 37;
        text.width = 500;
        text.height = 60;
        text.bold = bold;
        std::vector<GlyphQuad> qa, qb;
        a.Layout(text, qa);
        b.Layout(text, qb);
        ASSERT_EQ(qa.size(), qb.size());
        for (size_t i = 0; i < qa.size(); ++i) {
            EXPECT_FLOAT_EQ(qa[i].x0, qb[i].x0);
            EXPECT_FLOAT_EQ(qa[i].x1, qb[i].x1);
            EXPECT_FLOAT_EQ(qa[i].y0, qb[i].y0);
            EXPECT_FLOAT_EQ(qa[i].u1, qb[i].u1);
            EXPECT_FLOAT_EQ(qa[i].v0, qb[i].v0);
        }
    }
}

TEST(TextAtlas, TheBuildBakesTheAtlasTheGameLoads) {
    TextAtlas built;
    std::string error;
    bool usedBaked = false;
    ASSERT_TRUE(built.Load(FF_FONT_DIR, error, &usedBaked)) << error;
    EXPECT_TRUE(usedBaked) << "no up-to-date " << FontAtlasFile::kFileName << " in the build's font folder";

    TempFolder dir;
    CopyFonts(dir);
    TextAtlas fromFonts;
    ASSERT_TRUE(fromFonts.Load(dir / "", error, &usedBaked)) << error;
    EXPECT_FALSE(usedBaked);
    ExpectSameLayout(built, fromFonts);
    EXPECT_EQ(built.Pixels(), fromFonts.Pixels());
}

// A baked file that is not exactly what these fonts bake to is passed over,
// and the fonts are baked instead: the text never comes out wrong.
TEST(TextAtlas, AFileBakedFromOtherFontsOrDamagedIsPassedOver) {
    TempFolder dir;
    CopyFonts(dir);
    const std::string atlasPath = dir / FontAtlasFile::kFileName;
    TextAtlasData data;
    std::string error;
    uint64_t hash = 0;
    ASSERT_TRUE(FontAtlasFile::SourceHash(dir / "", hash));
    ASSERT_TRUE(FontAtlasBaker::Bake(dir / "", data, error)) << error;
    ASSERT_TRUE(FontAtlasFile::Write(atlasPath, data, hash, error)) << error;
    const std::string good = Bytes(atlasPath);
    TextAtlas reference;
    bool usedBaked = false;
    ASSERT_TRUE(reference.Load(dir / "", error, &usedBaked)) << error;
    ASSERT_TRUE(usedBaked);

    TextAtlasData other = data;
    ASSERT_TRUE(FontAtlasFile::Write(atlasPath, other, hash + 1, error));
    const std::string otherFonts = Bytes(atlasPath);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"baked from other fonts", otherFonts},
        {"cut short", good.substr(0, good.size() - 100)},
        {"too long", good + "x"},
        {"another format", "FFATLAS" + std::string(1, '\x09') + good.substr(8)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(atlasPath, std::ios::binary | std::ios::trunc) << c.bytes;
        TextAtlas atlas;
        ASSERT_TRUE(atlas.Load(dir / "", error, &usedBaked)) << error;
        EXPECT_FALSE(usedBaked);
        ExpectSameLayout(atlas, reference);
    }

    // A font changed after the bake: its hash no longer matches.
    std::ofstream(atlasPath, std::ios::binary | std::ios::trunc) << good;
    std::ofstream(dir / kAtlasFontFiles[1], std::ios::binary | std::ios::app) << '\0';
    TextAtlas afterFontChange;
    ASSERT_TRUE(afterFontChange.Load(dir / "", error, &usedBaked)) << error;
    EXPECT_FALSE(usedBaked);
}

// Shipped without the fonts, the baked file serves alone; with neither, the
// load fails and says so.
TEST(TextAtlas, WithoutFontsTheBakedFileServesAlone) {
    TempFolder dir;
    std::filesystem::copy_file(std::string(FF_FONT_DIR) + "/" + FontAtlasFile::kFileName,
                               dir / FontAtlasFile::kFileName);
    TextAtlas alone;
    std::string error;
    bool usedBaked = false;
    ASSERT_TRUE(alone.Load(dir / "", error, &usedBaked)) << error;
    EXPECT_TRUE(usedBaked);
    EXPECT_GT(alone.Measure("Score", 40, false).width, 40.0f);

    TempFolder empty;
    TextAtlas none;
    EXPECT_FALSE(none.Load(empty / "", error));
    EXPECT_NE(error.find(FontAtlasFile::kFileName), std::string::npos) << error;
}

}  // namespace
}  // namespace ff
