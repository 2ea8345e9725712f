#pragma once
// The screen-space layer: rounded rectangles and text in list order, from one
// vertex buffer, one draw call per run of rectangles or of glyphs (each kind
// has its own program: only text samples the glyph atlas).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/gl/GlFunctions.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/TextAtlas.hpp"

namespace ff {

class GlProgramCache;

class GlUiPass {
  public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Hands the program to the driver and makes the buffer; UploadAtlas makes
    // the glyph texture (the atlas must outlive the pass); Complete waits for
    // the program.
    void Start(const GlFunctions& gl, bool gles, const GlProgramCache* cache = nullptr);
    void UploadAtlas(const TextAtlas& atlas);
    bool Complete(std::string& error);
    int ProgramsFromCache() const { return shapes_.program.FromCache() + text_.program.FromCache(); }
    void Draw(const RenderFrame& frame, RenderStats& stats);

  private:
    struct Vertex {
        float x, y, localX, localY;
        float shape[4];  // rect: half width, half height, corner radius, 0; glyph: edge shift, 0, 0, 1
        uint8_t color[4];
    };

    struct Shading {
        GlProgram program;
        GLint viewport = -1, atlas = -1;
        bool Complete(std::string& error);
    };
    // Vertices in list order drawn by one program.
    struct Run {
        bool text = false;
        size_t first = 0, count = 0;
    };

    void AddRect(const UiRectDraw& rect);
    void AddText(const UiTextDraw& text);
    void AddGlyphs(Rgba color, float edgeShift);
    // Counts the last `added` vertices into the current run, or starts one.
    void AddToRun(bool text, size_t added);

    const GlFunctions* gl_ = nullptr;
    const TextAtlas* atlas_ = nullptr;
    Shading shapes_, text_;
    std::vector<Run> runs_;
    GLuint vao_ = 0, buffer_ = 0, texture_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace ff
