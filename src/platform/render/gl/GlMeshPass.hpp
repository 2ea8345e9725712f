#pragma once
// Lit unit shapes, one instanced draw per shape kind: opaque ones first,
// translucent ones (colour alpha below 1) in a later blended pass.

#include <array>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/gl/GlFunctions.hpp"
#include "platform/render/gl/GlProgram.hpp"

namespace ff {

class GlMeshPass {
  public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Init(const GlFunctions& gl, bool gles, std::string& error);
    // Sorts the frame's meshes into instance lists and uploads them.
    void Prepare(const RenderFrame& frame);
    void DrawOpaque(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats);
    void DrawTranslucent(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats);

  private:
    struct Instance {
        float model[16];
        float color[4];
        float rim, emission;
    };
    static constexpr size_t kShapes = 4;

    void SetUniforms(const RenderFrame& frame, const Mat4& viewProjection);
    void DrawLists(const std::array<std::vector<Instance>, kShapes>& lists,
                   const std::array<size_t, kShapes>& firsts, RenderStats& stats);

    const GlFunctions* gl_ = nullptr;
    GlProgram program_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
    std::array<uint32_t, kShapes> firstIndex_{};
    std::array<uint32_t, kShapes> indexCount_{};
    std::array<std::vector<Instance>, kShapes> opaque_;
    std::array<std::vector<Instance>, kShapes> translucent_;
    std::array<size_t, kShapes> opaqueFirst_{};  // instance offsets in the buffer
    std::array<size_t, kShapes> translucentFirst_{};
    size_t instanceCapacity_ = 0;
    GLint uViewProj_ = -1, uCameraPos_ = -1, uToLight_ = -1, uLightColor_ = -1, uSky_ = -1, uGround_ = -1,
          uRimColor_ = -1, uFogColor_ = -1, uFog_ = -1;
};

}  // namespace ff
