/*
 * Each frame is turned into one triangle list of coloured, textured-coordinate vertices and
 * uploaded to a single stream buffer. Prepare takes the camera's eye and axes first, then appends
 * the lines, notes the count in lineVertices_, and appends shadows, trails and particles behind
 * them. DrawLines and DrawBlended then draw the two ranges either side of that mark. Start and a
 * successful Complete must come before drawing, and Prepare before each frame's draws. Blend and
 * depth state is not touched here, so the caller sets it for each range.
 */
#include "platform/render/gl/GlEffectsPass.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/core/MathHelpers.hpp"
#include "platform/render/gl/GlShaders.hpp"
#include "platform/render/gl/GlVertexData.hpp"

namespace ff {

namespace {

constexpr float kShadowLift = 0.015f;  // above the ground it lies on
// The alpha here is a placeholder: Prepare replaces it with each shadow's opacity.
const Rgba kShadowColor{0.05f, 0.06f, 0.1f, 1.0f};

// The index range [first, first + count) of `size` entries, or empty when it does not fit.
bool ValidRange(uint32_t first, uint32_t count, size_t size) {
    // The end may touch the size: first 3 with count 2 fits 5 entries but not 4. A count of 0 can
    // pass, so both callers test the count themselves.
    return static_cast<size_t>(first) + count <= size;
}

}  // namespace

GlEffectsPass::~GlEffectsPass() {
    // Without Start there are no GL names to delete; after it, the context and the function table
    // must still be alive here.
    if (!gl_) return;
    gl_->deleteBuffers(1, &buffer_);
    gl_->deleteVertexArrays(1, &vao_);
}

void GlEffectsPass::Start(const GlFunctions& gl, bool gles, const GlProgramCache* cache) {
    gl_ = &gl;
    program_.Start(gl, gles, {shaders::kSlotsOut, shaders::kEffectVertex},
                   {shaders::kSlotsIn, shaders::kEffectFragment}, "effects", cache);
    gl.genVertexArrays(1, &vao_);
    gl.genBuffers(1, &buffer_);
    gl.bindVertexArray(vao_);
    // Each vertexAttribPointer call records the array buffer bound at that moment in the vertex
    // array, so this bind has to come before them.
    gl.bindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, x)));
    gl.enableVertexAttribArray(1);
    // Three floats from u on also take in v and style, which must stay next to each other in
    // Vertex.
    gl.vertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, u)));
    gl.enableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader.
    gl.vertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                           BufferOffset(offsetof(Vertex, color)));
    gl.bindVertexArray(0);
}

bool GlEffectsPass::Complete(std::string& error) {
    if (!program_.Complete(error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    return true;
}

void GlEffectsPass::AddQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, float style) {
    // Splits the quad into triangles a-b-c and a-c-d, so callers must pass the corners in order
    // around the edge.
    const Corner* order[6] = {&a, &b, &c, &a, &c, &d};
    for (const Corner* k : order) {
        vertices_.push_back(
            {k->position.x,
             k->position.y,
             k->position.z,
             k->u,
             k->v,
             style,
             {ColorByte(k->color.r), ColorByte(k->color.g), ColorByte(k->color.b), ColorByte(k->color.a)}});
    }
}

void GlEffectsPass::AddDisc(Vec3 centre, Vec3 axisU, Vec3 axisV, Rgba color, float style) {
    // The axes are half extents, and u and v run from -1 to 1, so the centre is (0, 0) and the
    // inscribed circle is where u² + v² = 1.
    AddQuad({centre - axisU - axisV, -1, -1, color}, {centre + axisU - axisV, 1, -1, color},
            {centre + axisU + axisV, 1, 1, color}, {centre - axisU + axisV, -1, 1, color}, style);
}

void GlEffectsPass::AddRibbonSegment(Vec3 p0, Vec3 side0, Rgba c0, Vec3 p1, Vec3 side1, Rgba c1,
                                     float style) {
    AddQuad({p0 - side0, -1, 0, c0}, {p0 + side0, 1, 0, c0}, {p1 + side1, 1, 0, c1}, {p1 - side1, -1, 0, c1},
            style);
}

Vec3 GlEffectsPass::RibbonSide(Vec3 point, Vec3 tangent, float halfWidth) const {
    // The cross product is at right angles to both the ribbon and the view, which turns its flat
    // side to the eye. It is zero for a lone point, whose tangent is zero, or a line aimed at the
    // eye.
    Vec3 side = Normalize(Cross(tangent, eye_ - point));
    if (side == Vec3::Zero()) side = right_;  // seen end-on
    return side * halfWidth;
}

void GlEffectsPass::AddLines(const RenderFrame& frame) {
    const std::vector<Vec3>& pts = frame.linePoints;
    for (const LineDraw& line : frame.lines) {
        // An empty line must be skipped, as the inclusive last index below would fall before
        // first.
        if (line.pointCount == 0 || !ValidRange(line.firstPoint, line.pointCount, pts.size())) continue;
        const float half = line.width * 0.5f;
        const size_t first = line.firstPoint, last = first + line.pointCount - 1;
        Vec3 prevSide;
        for (size_t i = first; i <= last; ++i) {
            // The tangent spans both neighbours and is clamped at the ends: of points 0 to 3,
            // point 0 uses 1 - 0, point 2 uses 3 - 1 and point 3 uses 3 - 2.
            const Vec3 tangent = pts[std::min(i + 1, last)] - pts[i > first ? i - 1 : first];
            const Vec3 side = RibbonSide(pts[i], tangent, half);
            // Round joints and ends: a camera-facing disc at every point, its
            // first axis along the ribbon's width.
            const Vec3 along = Normalize(Cross(eye_ - pts[i], side)) * half;
            AddDisc(pts[i], side, along == Vec3::Zero() ? up_ * half : along, line.color,
                    shaders::kStyleTube);
            // Reusing the previous side vector makes neighbouring segments share an edge. Three
            // points give three discs and two segments, 30 vertices.
            if (i > first)
                AddRibbonSegment(pts[i - 1], prevSide, line.color, pts[i], side, line.color,
                                 shaders::kStyleTube);
            prevSide = side;
        }
    }
}

void GlEffectsPass::AddTrails(const RenderFrame& frame) {
    const std::vector<TrailPoint>& pts = frame.trailPoints;
    for (const TrailDraw& trail : frame.trails) {
        if (trail.pointCount < 2 || !ValidRange(trail.firstPoint, trail.pointCount, pts.size())) continue;
        const size_t first = trail.firstPoint, last = first + trail.pointCount - 1;
        Vec3 prevSide;
        Rgba prevColor;
        for (size_t i = first; i <= last; ++i) {
            // At age 0.5 life is 0.5, so the width is 0.3 + 0.35 = 0.65 of full and the alpha is
            // halved.
            const float life = 1.0f - Clamp01(pts[i].age);
            // Narrower and fainter towards the old end.
            const float half = trail.width * 0.5f * (0.3f + 0.7f * life);
            Rgba color = trail.color;
            color.a *= life;
            const Vec3 tangent =
                pts[std::min(i + 1, last)].position - pts[i > first ? i - 1 : first].position;
            const Vec3 side = RibbonSide(pts[i].position, tangent, half);
            if (i > first) {
                AddRibbonSegment(pts[i - 1].position, prevSide, prevColor, pts[i].position, side, color,
                                 shaders::kStyleTrail);
            }
            prevSide = side;
            prevColor = color;
        }
    }
}

void GlEffectsPass::Prepare(const RenderFrame& frame) {
    // RibbonSide and the disc code read these three, so they must be set before anything is added.
    eye_ = frame.camera.position;
    right_ = frame.camera.rotation * Vec3::Right();
    up_ = frame.camera.rotation * Vec3::Up();
    vertices_.clear();
    AddLines(frame);
    lineVertices_ = vertices_.size();
    // Triangles in one draw blend in buffer order, so shadows go in before the trails and
    // particles that should cover them.
    for (const BlobShadowDraw& s : frame.shadows) {
        Rgba color = kShadowColor;
        color.a = s.opacity;
        AddDisc(s.center + Vec3{0, kShadowLift, 0}, Vec3{s.radius, 0, 0}, Vec3{0, 0, s.radius}, color,
                shaders::kStyleBlob);
    }
    AddTrails(frame);
    for (const ParticleDraw& p : frame.particles) {
        const float half = p.size * 0.5f;
        AddDisc(p.position, right_ * half, up_ * half, p.color, shaders::kStyleParticle);
    }
    if (vertices_.empty()) return;
    gl_->bindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Capacity counts vertices and at least doubles: from 600, a need of 700 allocates 1200, a
    // need of 2000 allocates 2000.
    if (vertices_.size() > capacity_) {
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        gl_->bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                        GL_STREAM_DRAW);
    }
    gl_->bufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                       vertices_.data());
}

void GlEffectsPass::Draw(const Mat4& viewProjection, size_t first, size_t count, RenderStats& stats) {
    if (count == 0) return;
    program_.Use();
    gl_->uniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.m);
    gl_->bindVertexArray(vao_);
    gl_->drawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    gl_->bindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(count / 3);
}

void GlEffectsPass::DrawLines(const Mat4& viewProjection, RenderStats& stats) {
    Draw(viewProjection, 0, lineVertices_, stats);
}

void GlEffectsPass::DrawBlended(const Mat4& viewProjection, RenderStats& stats) {
    Draw(viewProjection, lineVertices_, vertices_.size() - lineVertices_, stats);
}

}  // namespace ff
