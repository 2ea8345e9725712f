// fistfight-bake-font: bakes the UI glyph atlas once, at build time, so the
// game does not rasterise its fonts at every start.
//   fistfight-bake-font FONT_DIR [OUTPUT]   (default FONT_DIR/ui-font.atlas)

#include <cstdio>
#include <string>

#include "platform/render/gl/FontAtlasBaker.hpp"
#include "platform/render/gl/FontAtlasFile.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fistfight-bake-font FONT_DIR [OUTPUT]\n");
        return 2;
    }
    const std::string fonts = argv[1];
    const std::string output = argc > 2 ? argv[2] : fonts + "/" + ff::FontAtlasFile::kFileName;
    uint64_t hash = 0;
    ff::TextAtlasData atlas;
    std::string error;
    if (!ff::FontAtlasFile::SourceHash(fonts, hash)) error = "cannot read the fonts in " + fonts;
    if (error.empty() && ff::FontAtlasBaker::Bake(fonts, atlas, error) &&
        ff::FontAtlasFile::Write(output, atlas, hash, error)) {
        std::printf("baked %dx%d glyph atlas: %s\n", atlas.width, atlas.height, output.c_str());
        return 0;
    }
    std::fprintf(stderr, "fistfight-bake-font: %s\n", error.c_str());
    return 1;
}
