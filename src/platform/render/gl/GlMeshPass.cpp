/*
 * Meshes are sorted into per-shape instance lists and drawn with one instanced call for each shape
 * that has any. Prepare splits them into opaque and translucent lists, sorts each by key and packs
 * both sets into one instance buffer, noting where each shape starts. DrawOpaque and
 * DrawTranslucent then walk their own lists, using those offsets to point the instance attributes
 * at the right stretch. Start and a successful Complete come first, then Prepare before each
 * frame's draws. Blend and depth state is left to the caller.
 */
#include "platform/render/gl/GlMeshPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/render/ShapeMeshes.hpp"
#include "platform/render/gl/GlShaders.hpp"
#include "platform/render/gl/GlVertexData.hpp"

namespace ff {

namespace {

// Round shapes first: they stand in front of the flat ones they rest on.
constexpr MeshShape kDrawOrder[] = {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Plane, MeshShape::Box};

bool LitPerVertex(MeshShape shape) {
    return shape == MeshShape::Box || shape == MeshShape::Plane;
}

float Square(float v) {
    return v * v;
}

// How much of the view a shape may cover: its bounding radius over its
// distance, squared. Good enough to put a floor behind the fighters on it.
float Coverage(const Mat4& model, Vec3 eye) {
    const float* m = model.m;
    // The squared lengths of the three axis columns, times a quarter, give the squared half
    // diagonal of a scaled unit cube. A scale of 2 on each axis gives 0.25 * 12 = 3, and at
    // distance 10 the coverage is 3 / 100 = 0.03.
    const float radius2 = 0.25f * (Square(m[0]) + Square(m[1]) + Square(m[2]) + Square(m[4]) + Square(m[5]) +
                                   Square(m[6]) + Square(m[8]) + Square(m[9]) + Square(m[10]));
    const float distance2 = Square(m[12] - eye.x) + Square(m[13] - eye.y) + Square(m[14] - eye.z);
    // The floor avoids a division by zero when the eye sits at the shape's centre.
    return radius2 / std::max(distance2, 1e-6f);
}

// Elements 12 to 14 are the translation. The root is left out because only the order matters.
float Distance2(const Mat4& model, Vec3 eye) {
    return Square(model.m[12] - eye.x) + Square(model.m[13] - eye.y) + Square(model.m[14] - eye.z);
}

}  // namespace

bool GlMeshPass::Shading::Complete(std::string& error) {
    // Uniform locations exist only once the program has linked, so the lookups wait for this.
    if (!program.Complete(error)) return false;
    viewProj = program.Uniform("uViewProj");
    cameraPos = program.Uniform("uCameraPos");
    toLight = program.Uniform("uToLight");
    lightColor = program.Uniform("uLightColor");
    sky = program.Uniform("uSky");
    ground = program.Uniform("uGround");
    rimColor = program.Uniform("uRimColor");
    fogColor = program.Uniform("uFogColor");
    fog = program.Uniform("uFog");
    return true;
}

void GlMeshPass::Shading::Set(const GlFunctions& gl, const RenderFrame& frame,
                              const Mat4& viewProjection) const {
    program.Use();
    gl.uniformMatrix4fv(viewProj, 1, GL_FALSE, viewProjection.m);
    const Vec3 eye = frame.camera.position;
    gl.uniform3f(cameraPos, eye.x, eye.y, eye.z);
    // The frame gives the direction light travels and the shader wants the way back to it; a zero
    // direction falls back to light from straight above.
    Vec3 to = Normalize(-frame.lightDirection);
    if (to == Vec3::Zero()) to = Vec3::Up();
    gl.uniform3f(toLight, to.x, to.y, to.z);
    // Linear intensities: a surface facing the light shows about its own colour.
    gl.uniform3f(lightColor, 0.66f, 0.63f, 0.58f);
    // Ambient leans on the sky colour so shapes sit in the same world as the background.
    const Rgba s = frame.camera.clearColor;
    // A clear colour channel of 0.5 gives 0.26 + 0.07 = 0.33 here.
    gl.uniform3f(sky, 0.26f + 0.14f * s.r, 0.26f + 0.14f * s.g, 0.26f + 0.14f * s.b);
    gl.uniform3f(ground, 0.2f, 0.17f, 0.16f);
    gl.uniform3f(rimColor, 0.3f + 0.3f * s.r, 0.3f + 0.3f * s.g, 0.3f + 0.3f * s.b);
    // Fog blends in linear colour, like the light.
    gl.uniform3f(fogColor, std::pow(s.r, 2.2f), std::pow(s.g, 2.2f), std::pow(s.b, 2.2f));
    const float far = frame.camera.farPlane;
    // Passes a quarter of the far distance and the far distance itself: 25 and 100 for a far plane
    // of 100.
    gl.uniform2f(fog, far * 0.25f, far);
}

GlMeshPass::~GlMeshPass() {
    if (!gl_) return;
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_, instanceBuffer_};
    gl_->deleteBuffers(3, buffers);
    gl_->deleteVertexArrays(1, &vao_);
}

void GlMeshPass::Start(const GlFunctions& gl, bool gles, const GlProgramCache* cache) {
    gl_ = &gl;
    using namespace shaders;
    // The lighting source goes into both stages here, but only into the vertex stage of the flat
    // program below.
    perPixel_.program.Start(gl, gles, {kSlotsOut, kLighting, kMeshInputs, kMeshVertex},
                            {kLighting, kSlotsIn, kMeshFragment}, "mesh", cache);
    perVertex_.program.Start(gl, gles, {kSlotsOut, kLighting, kMeshInputs, kFlatVertex},
                             {kSlotsIn, kFlatFragment}, "flat mesh", cache);

    const ShapeMeshes meshes = BuildShapeMeshes();
    for (size_t s = 0; s < kShapes; ++s) {
        firstIndex_[s] = meshes.ranges[s].firstIndex;
        indexCount_[s] = meshes.ranges[s].indexCount;
    }
    gl.genVertexArrays(1, &vao_);
    gl.bindVertexArray(vao_);
    gl.genBuffers(1, &vertexBuffer_);
    gl.genBuffers(1, &indexBuffer_);
    gl.genBuffers(1, &instanceBuffer_);
    gl.bindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes.vertices.size() * sizeof(ShapeVertex)),
                  meshes.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it must be made while vao_ is
    // bound; DrawLists relies on it and never binds the index buffer itself.
    gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes.indices.size() * sizeof(uint16_t)),
                  meshes.indices.data(), GL_STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                           BufferOffset(offsetof(ShapeVertex, position)));
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                           BufferOffset(offsetof(ShapeVertex, normal)));
    // Slots 2 to 5 take the model columns, 6 the colour, 7 rim and emission. Divisor 1 advances
    // them once per instance; their pointers are set in DrawLists, as the offset changes with each
    // shape.
    for (GLuint a = 2; a <= 7; ++a) {
        gl.enableVertexAttribArray(a);
        gl.vertexAttribDivisor(a, 1);
    }
    gl.bindVertexArray(0);
}

bool GlMeshPass::Complete(std::string& error) {
    // If the first program fails, the second is not completed and the error is the first one's.
    return perPixel_.Complete(error) && perVertex_.Complete(error);
}

void GlMeshPass::Prepare(const RenderFrame& frame) {
    for (size_t s = 0; s < kShapes; ++s) {
        opaque_[s].clear();
        translucent_[s].clear();
    }
    const Vec3 eye = frame.camera.position;
    for (const MeshDraw& m : frame.meshes) {
        const auto s = static_cast<size_t>(m.shape);
        // The shape value indexes the arrays, so one out of range must be dropped before use;
        // fully transparent meshes would show nothing.
        if (s >= kShapes || m.color.a <= 0.0f) continue;
        Keyed k;
        std::memcpy(k.instance.model, m.model.m, sizeof(k.instance.model));
        k.instance.color[0] = m.color.r;
        k.instance.color[1] = m.color.g;
        k.instance.color[2] = m.color.b;
        k.instance.color[3] = std::min(m.color.a, 1.0f);
        k.instance.rim = m.rim;
        k.instance.emission = m.emission;
        if (m.color.a < 1.0f) {
            // The sort is ascending, so negating puts the farthest first: squared distances 4 and
            // 25 become -4 and -25, and -25 leads.
            k.key = -Distance2(m.model, eye);  // far first
            translucent_[s].push_back(k);
        } else {
            k.key = Coverage(m.model, eye);  // small first
            opaque_[s].push_back(k);
        }
    }
    staging_.clear();
    size_t total = 0;
    // The running total carries over, so translucent instances start right behind the last opaque
    // one in the same buffer.
    Upload(opaque_, opaqueFirst_, total);
    Upload(translucent_, translucentFirst_, total);
    if (total == 0) return;
    gl_->bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (total > instanceCapacity_) {
        instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
        gl_->bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                        nullptr, GL_STREAM_DRAW);
    }
    gl_->bufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total * sizeof(Instance)),
                       staging_.data());
}

// Sorts each list and appends it to the staging array, noting where it starts.
void GlMeshPass::Upload(KeyedLists& lists, std::array<size_t, kShapes>& firsts, size_t& total) {
    for (size_t s = 0; s < kShapes; ++s) {
        std::vector<Keyed>& list = lists[s];
        std::sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        // List sizes 2, 0, 3, 1 give starts 0, 2, 2, 5 and a total of 6. Sorting holds within one
        // shape; between shapes kDrawOrder decides.
        firsts[s] = total;
        for (const Keyed& k : list)
            staging_.push_back(k.instance);
        total += list.size();
    }
}

void GlMeshPass::DrawLists(const RenderFrame& frame, const Mat4& viewProjection, const KeyedLists& lists,
                           const std::array<size_t, kShapes>& firsts, RenderStats& stats) {
    const GlFunctions& gl = *gl_;
    gl.bindVertexArray(vao_);
    // The attribute pointers below record whichever array buffer is bound, and binding the vertex
    // array does not restore that binding.
    gl.bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const Shading* current = nullptr;
    for (MeshShape shape : kDrawOrder) {
        const auto s = static_cast<size_t>(shape);
        if (lists[s].empty()) continue;
        const Shading* shading = LitPerVertex(shape) ? &perVertex_ : &perPixel_;
        // kDrawOrder keeps shapes that share a program together, so the uniforms are set at most
        // twice per call.
        if (shading != current) shading->Set(gl, frame, viewProjection);
        current = shading;
        // GL 3.3 and GLES 3.0 have no base-instance draw, so the attributes are pointed at the
        // shape's first instance instead.
        const size_t base = firsts[s] * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c) {
            // A matrix attribute fills four slots of four floats, so column c starts 16 * c bytes
            // into the model.
            gl.vertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                   BufferOffset(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
        }
        gl.vertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               BufferOffset(base + offsetof(Instance, color)));
        gl.vertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               BufferOffset(base + offsetof(Instance, rim)));
        const auto count = static_cast<GLsizei>(lists[s].size());
        // The index offset is in bytes: a first index of 36 becomes 72 with 16-bit indices.
        gl.drawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_[s]), GL_UNSIGNED_SHORT,
                                 BufferOffset(firstIndex_[s] * sizeof(uint16_t)), count);
        stats.drawCalls += 1;
        // 36 indices drawn for 5 instances count as 12 * 5 = 60 triangles.
        stats.triangles += static_cast<int>(indexCount_[s] / 3) * count;
    }
    gl.bindVertexArray(0);
}

void GlMeshPass::DrawOpaque(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats) {
    DrawLists(frame, viewProjection, opaque_, opaqueFirst_, stats);
}

void GlMeshPass::DrawTranslucent(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats) {
    DrawLists(frame, viewProjection, translucent_, translucentFirst_, stats);
}

}  // namespace ff
