#include "platform/render/gl/GlMeshPass.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/render/ShapeMeshes.hpp"
#include "platform/render/gl/GlShaders.hpp"

namespace ff {

namespace {

// Small shapes first, the floor last, so early depth tests reject most of it.
constexpr MeshShape kDrawOrder[] = {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Box, MeshShape::Plane};

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlMeshPass::~GlMeshPass() {
    if (!gl_) return;
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_, instanceBuffer_};
    gl_->deleteBuffers(3, buffers);
    gl_->deleteVertexArrays(1, &vao_);
}

bool GlMeshPass::Init(const GlFunctions& gl, bool gles, std::string& error) {
    gl_ = &gl;
    if (!program_.Build(gl, gles, shaders::kMeshVertex, shaders::kMeshFragment, "mesh", error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uCameraPos_ = program_.Uniform("uCameraPos");
    uToLight_ = program_.Uniform("uToLight");
    uLightColor_ = program_.Uniform("uLightColor");
    uSky_ = program_.Uniform("uSky");
    uGround_ = program_.Uniform("uGround");
    uRimColor_ = program_.Uniform("uRimColor");
    uFogColor_ = program_.Uniform("uFogColor");
    uFog_ = program_.Uniform("uFog");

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
    gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes.indices.size() * sizeof(uint16_t)),
                  meshes.indices.data(), GL_STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                           Offset(offsetof(ShapeVertex, position)));
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                           Offset(offsetof(ShapeVertex, normal)));
    for (GLuint a = 2; a <= 7; ++a) {
        gl.enableVertexAttribArray(a);
        gl.vertexAttribDivisor(a, 1);
    }
    gl.bindVertexArray(0);
    return true;
}

void GlMeshPass::Prepare(const RenderFrame& frame) {
    for (size_t s = 0; s < kShapes; ++s) {
        opaque_[s].clear();
        translucent_[s].clear();
    }
    for (const MeshDraw& m : frame.meshes) {
        const auto s = static_cast<size_t>(m.shape);
        if (s >= kShapes || m.color.a <= 0.0f) continue;
        Instance instance;
        std::memcpy(instance.model, m.model.m, sizeof(instance.model));
        instance.color[0] = m.color.r;
        instance.color[1] = m.color.g;
        instance.color[2] = m.color.b;
        instance.color[3] = std::min(m.color.a, 1.0f);
        instance.rim = m.rim;
        instance.emission = m.emission;
        (m.color.a < 1.0f ? translucent_ : opaque_)[s].push_back(instance);
    }
    size_t total = 0;
    for (size_t s = 0; s < kShapes; ++s) {
        opaqueFirst_[s] = total;
        total += opaque_[s].size();
        translucentFirst_[s] = total;
        total += translucent_[s].size();
    }
    if (total == 0) return;
    gl_->bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (total > instanceCapacity_) {
        instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
        gl_->bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                        nullptr, GL_STREAM_DRAW);
    }
    const auto upload = [this](const std::vector<Instance>& list, size_t first) {
        if (list.empty()) return;
        gl_->bufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Instance)),
                           static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data());
    };
    for (size_t s = 0; s < kShapes; ++s) {
        upload(opaque_[s], opaqueFirst_[s]);
        upload(translucent_[s], translucentFirst_[s]);
    }
}

void GlMeshPass::SetUniforms(const RenderFrame& frame, const Mat4& viewProjection) {
    const GlFunctions& gl = *gl_;
    program_.Use();
    gl.uniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.m);
    const Vec3 eye = frame.camera.position;
    gl.uniform3f(uCameraPos_, eye.x, eye.y, eye.z);
    Vec3 toLight = Normalize(-frame.lightDirection);
    if (toLight == Vec3::Zero()) toLight = Vec3::Up();
    gl.uniform3f(uToLight_, toLight.x, toLight.y, toLight.z);
    // Linear intensities: a surface facing the light shows about its own colour.
    gl.uniform3f(uLightColor_, 0.66f, 0.63f, 0.58f);
    // Ambient leans on the sky colour so shapes sit in the same world as the background.
    const Rgba sky = frame.camera.clearColor;
    gl.uniform3f(uSky_, 0.26f + 0.14f * sky.r, 0.26f + 0.14f * sky.g, 0.26f + 0.14f * sky.b);
    gl.uniform3f(uGround_, 0.2f, 0.17f, 0.16f);
    gl.uniform3f(uRimColor_, 0.3f + 0.3f * sky.r, 0.3f + 0.3f * sky.g, 0.3f + 0.3f * sky.b);
    gl.uniform3f(uFogColor_, sky.r, sky.g, sky.b);
    const float far = frame.camera.farPlane;
    gl.uniform2f(uFog_, far * 0.25f, far);
}

void GlMeshPass::DrawLists(const std::array<std::vector<Instance>, kShapes>& lists,
                           const std::array<size_t, kShapes>& firsts, RenderStats& stats) {
    const GlFunctions& gl = *gl_;
    gl.bindVertexArray(vao_);
    gl.bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (MeshShape shape : kDrawOrder) {
        const auto s = static_cast<size_t>(shape);
        if (lists[s].empty()) continue;
        const size_t base = firsts[s] * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c) {
            gl.vertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                   Offset(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
        }
        gl.vertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               Offset(base + offsetof(Instance, color)));
        gl.vertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               Offset(base + offsetof(Instance, rim)));
        const auto count = static_cast<GLsizei>(lists[s].size());
        gl.drawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_[s]), GL_UNSIGNED_SHORT,
                                 Offset(firstIndex_[s] * sizeof(uint16_t)), count);
        stats.drawCalls += 1;
        stats.triangles += static_cast<int>(indexCount_[s] / 3) * count;
    }
    gl.bindVertexArray(0);
}

void GlMeshPass::DrawOpaque(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats) {
    SetUniforms(frame, viewProjection);
    DrawLists(opaque_, opaqueFirst_, stats);
}

void GlMeshPass::DrawTranslucent(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats) {
    bool any = false;
    for (const auto& list : translucent_)
        any = any || !list.empty();
    if (!any) return;
    SetUniforms(frame, viewProjection);
    DrawLists(translucent_, translucentFirst_, stats);
}

}  // namespace ff
