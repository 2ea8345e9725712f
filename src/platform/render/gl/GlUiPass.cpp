/*
 * Turns a frame's list of UI items into triangles in one streamed vertex buffer and draws them in
 * list order, switching between a program for rectangles and one for glyphs. Draw empties the
 * vertex and run lists, AddRect and AddText append six vertices per quad, and AddToRun joins
 * neighbours of one kind so that a run costs one draw call. Start has to come first, as it stores
 * the GL functions the rest uses. UploadAtlas must precede text, which is laid out through the
 * atlas it stores, and Complete must find the uniform locations before Draw sets them.
 */
#include "platform/render/gl/GlUiPass.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/core/MathHelpers.hpp"
#include "platform/render/gl/GlShaders.hpp"
#include "platform/render/gl/GlVertexData.hpp"

namespace ff {

GlUiPass::~GlUiPass() {
    // Without Start no GL object was made. A name still 0, such as the texture before UploadAtlas,
    // is ignored by the delete calls.
    if (!gl_) return;
    gl_->deleteTextures(1, &texture_);
    gl_->deleteBuffers(1, &buffer_);
    gl_->deleteVertexArrays(1, &vao_);
}

void GlUiPass::Start(const GlFunctions& gl, bool gles, const GlProgramCache* cache) {
    gl_ = &gl;
    using namespace shaders;
    shapes_.program.Start(gl, gles, {kSlotsOut, kUiVertex}, {kSlotsIn, kUiShapeFragment}, "ui shapes", cache);
    text_.program.Start(gl, gles, {kSlotsOut, kUiVertex}, {kSlotsIn, kUiTextFragment}, "ui text", cache);
    gl.genVertexArrays(1, &vao_);
    gl.genBuffers(1, &buffer_);
    gl.bindVertexArray(vao_);
    // Each attribute pointer records the buffer bound at that moment, so this bind has to come
    // before them; the vertex array then remembers the layout for Draw.
    gl.bindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, x)));
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, shape)));
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                           BufferOffset(offsetof(Vertex, color)));
    gl.bindVertexArray(0);
}

void GlUiPass::UploadAtlas(const TextAtlas& atlas) {
    const GlFunctions& gl = *gl_;
    atlas_ = &atlas;
    gl.genTextures(1, &texture_);
    gl.bindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed bytes, while GL by default expects each row to start on a multiple
    // of four.
    gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.Pixels().data());
    // Only level 0 is uploaded, and the default minifying filter needs mipmaps: without this the
    // texture would be incomplete.
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool GlUiPass::Shading::Complete(std::string& error) {
    if (!program.Complete(error)) return false;
    viewport = program.Uniform("uViewport");
    // The shapes program has no such uniform, so its location stays negative and Draw skips
    // setting it.
    atlas = program.Uniform("uAtlas");
    return true;
}

bool GlUiPass::Complete(std::string& error) {
    return shapes_.Complete(error) && text_.Complete(error);
}

// Must be called after the vertices are appended, as a new run's start is counted back from the
// end: 12 rectangle vertices followed by 18 of text give a text run at 30 - 18 = 12. Text without
// visible glyphs adds nothing and so does not split the rectangles around it.
void GlUiPass::AddToRun(bool text, size_t added) {
    if (added == 0) return;
    if (runs_.empty() || runs_.back().text != text) runs_.push_back({text, vertices_.size() - added, 0});
    runs_.back().count += added;
}

void GlUiPass::AddRect(const UiRectDraw& r) {
    if (r.width <= 0.0f || r.height <= 0.0f || r.color.a <= 0.0f) return;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float cx = r.x + hw, cy = r.y + hh;
    // A corner cannot be rounder than half the shorter side: a 40 x 20 rectangle asking for 30
    // gets 10.
    const float radius = Clamp(r.cornerRadius, 0.0f, std::min(hw, hh));
    const uint8_t color[4] = {ColorByte(r.color.r), ColorByte(r.color.g), ColorByte(r.color.b),
                              ColorByte(r.color.a)};
    // One pixel of margin so the anti-aliased edge is not cut off.
    const float ex = hw + 1.0f, ey = hh + 1.0f;
    const float corners[6][2] = {{-ex, -ey}, {ex, -ey}, {ex, ey}, {-ex, -ey}, {ex, ey}, {-ex, ey}};
    for (const auto& c : corners) {
        // The offset from the centre is also the local position, so the shader measures its
        // distance to the edge in pixels.
        vertices_.push_back({cx + c[0],
                             cy + c[1],
                             c[0],
                             c[1],
                             {hw, hh, radius, 0.0f},
                             {color[0], color[1], color[2], color[3]}});
    }
    AddToRun(false, 6);
}

void GlUiPass::AddText(const UiTextDraw& text) {
    if (text.text.empty() || text.size <= 0.0f || text.color.a <= 0.0f) return;
    glyphs_.clear();
    atlas_->Layout(text, glyphs_);
    if (text.outlineColor.a > 0.0f && text.outlineWidth > 0.0f) {
        // The same glyphs first, their edge moved outwards by the width: the
        // distance field falls by 0.5 over TextAtlas::kFieldReach bake pixels.
        const float bakePixels = Clamp(text.outlineWidth, 0.0f, 0.12f) * TextAtlas::kBakeSize;
        // A width of 0.05 is 2.4 bake pixels and shifts the edge by 0.5 * 2.4 / 6 = 0.2. The 0.12
        // limit gives 5.76 pixels, just inside the field's reach of 6, so the shader's threshold
        // stays above zero.
        AddGlyphs(text.outlineColor, 0.5f * bakePixels / TextAtlas::kFieldReach);
    }
    // The fill follows its outline in the same run and so covers its inner part.
    AddGlyphs(text.color, 0.0f);
}

void GlUiPass::AddGlyphs(Rgba rgba, float edgeShift) {
    const uint8_t color[4] = {ColorByte(rgba.r), ColorByte(rgba.g), ColorByte(rgba.b), ColorByte(rgba.a)};
    for (const GlyphQuad& g : glyphs_) {
        // The bottom edge y0 takes v1 because atlas rows run top to bottom while screen y points
        // up.
        const float corners[6][4] = {{g.x0, g.y0, g.u0, g.v1}, {g.x1, g.y0, g.u1, g.v1},
                                     {g.x1, g.y1, g.u1, g.v0}, {g.x0, g.y0, g.u0, g.v1},
                                     {g.x1, g.y1, g.u1, g.v0}, {g.x0, g.y1, g.u0, g.v0}};
        for (const auto& c : corners) {
            vertices_.push_back(
                {c[0], c[1], c[2], c[3], {edgeShift, 0, 0, 1}, {color[0], color[1], color[2], color[3]}});
        }
    }
    AddToRun(true, glyphs_.size() * 6);
}

void GlUiPass::Draw(const RenderFrame& frame, RenderStats& stats) {
    vertices_.clear();
    runs_.clear();
    for (const UiDraw& item : frame.ui) {
        if (item.kind == UiDraw::Kind::Rect) {
            AddRect(item.rect);
        } else {
            AddText(item.text);
        }
    }
    if (vertices_.empty()) return;
    const GlFunctions& gl = *gl_;
    gl.bindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (vertices_.size() > capacity_) {
        // Capacity counts vertices and at least doubles when it grows, so a slowly growing UI
        // rarely reallocates: from 100, a need for 120 makes it 200. The null data only reserves
        // storage, which the upload below fills.
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                      GL_STREAM_DRAW);
    }
    gl.bufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data());
    gl.activeTexture(GL_TEXTURE0);
    gl.bindTexture(GL_TEXTURE_2D, texture_);
    gl.bindVertexArray(vao_);
    const auto width = static_cast<float>(frame.viewportWidth),
               height = static_cast<float>(frame.viewportHeight);
    // Uniforms belong to a program and are set on the one in use, so both get the viewport here.
    // The text program comes last and stays in use, which the run loop relies on for its starting
    // value.
    for (Shading* shading : {&shapes_, &text_}) {
        shading->program.Use();
        gl.uniform2f(shading->viewport, width, height);
        if (shading->atlas >= 0) gl.uniform1i(shading->atlas, 0);
    }
    const Shading* current = &text_;  // the last one set up
    for (const Run& run : runs_) {
        const Shading* shading = run.text ? &text_ : &shapes_;
        if (shading != current) shading->program.Use();
        current = shading;
        gl.drawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        stats.drawCalls += 1;
    }
    gl.bindVertexArray(0);
    stats.triangles += static_cast<int>(vertices_.size() / 3);
}

}  // namespace ff
