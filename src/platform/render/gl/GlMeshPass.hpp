#pragma once
// Lit unit shapes, one instanced draw per shape kind: opaque ones first,
// translucent ones (colour alpha below 1) in a later blended pass.
//
// Round shapes (spheres, capsules) are lit per pixel; flat ones (boxes,
// planes: floors, mats, walls) per vertex over finely divided faces, which
// looks the same on a flat face and keeps the large surfaces that cover the
// screen cheap to fill. Opaque shapes go roughly front to back, small before
// large (the floor last), so the depth test rejects what lies behind; the
// translucent ones go back to front.

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/gl/GlFunctions.hpp"
#include "platform/render/gl/GlProgram.hpp"

namespace ff {

class GlProgramCache;

class GlMeshPass {
  public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    // Hands the programs to the driver and makes the buffers; Complete waits
    // for the programs.
    void Start(const GlFunctions& gl, bool gles, const GlProgramCache* cache = nullptr);
    bool Complete(std::string& error);
    int ProgramsFromCache() const { return perPixel_.program.FromCache() + perVertex_.program.FromCache(); }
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
    struct Keyed {
        float key;  // ascending draw order
        Instance instance;
    };
    // One of the two mesh programs and where its uniforms are.
    struct Shading {
        GlProgram program;
        GLint viewProj = -1, cameraPos = -1, toLight = -1, lightColor = -1, sky = -1, ground = -1,
              rimColor = -1, fogColor = -1, fog = -1;
        bool Complete(std::string& error);
        void Set(const GlFunctions& gl, const RenderFrame& frame, const Mat4& viewProjection) const;
    };
    static constexpr size_t kShapes = 4;
    using KeyedLists = std::array<std::vector<Keyed>, kShapes>;

    void Upload(KeyedLists& lists, std::array<size_t, kShapes>& firsts, size_t& total);
    void DrawLists(const RenderFrame& frame, const Mat4& viewProjection, const KeyedLists& lists,
                   const std::array<size_t, kShapes>& firsts, RenderStats& stats);

    const GlFunctions* gl_ = nullptr;
    Shading perPixel_;
    Shading perVertex_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
    std::array<uint32_t, kShapes> firstIndex_{};
    std::array<uint32_t, kShapes> indexCount_{};
    KeyedLists opaque_;
    KeyedLists translucent_;
    std::vector<Instance> staging_;              // this frame's instances in upload order
    std::array<size_t, kShapes> opaqueFirst_{};  // instance offsets in the buffer
    std::array<size_t, kShapes> translucentFirst_{};
    size_t instanceCapacity_ = 0;
};

}  // namespace ff
