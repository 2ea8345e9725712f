#pragma once
// Everything built on the CPU each frame in world space, in one vertex
// buffer: lines as camera-facing ribbons with round joints (drawn solid, with
// depth), then blob shadows, trails and particles (blended, no depth writes).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/gl/GlFunctions.hpp"
#include "platform/render/gl/GlProgram.hpp"

namespace ff {

class GlProgramCache;

class GlEffectsPass {
  public:
    GlEffectsPass() = default;
    ~GlEffectsPass();
    GlEffectsPass(const GlEffectsPass&) = delete;
    GlEffectsPass& operator=(const GlEffectsPass&) = delete;

    // Hands the program to the driver and makes the buffer; Complete waits
    // for the program.
    void Start(const GlFunctions& gl, bool gles, const GlProgramCache* cache = nullptr);
    bool Complete(std::string& error);
    int ProgramsFromCache() const { return program_.FromCache() ? 1 : 0; }
    void Prepare(const RenderFrame& frame);
    void DrawLines(const Mat4& viewProjection, RenderStats& stats);
    void DrawBlended(const Mat4& viewProjection, RenderStats& stats);

  private:
    struct Vertex {
        float x, y, z;
        float u, v, style;
        uint8_t color[4];
    };
    struct Corner {
        Vec3 position;
        float u, v;
        Rgba color;
    };

    void AddQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, float style);
    void AddDisc(Vec3 centre, Vec3 axisU, Vec3 axisV, Rgba color, float style);
    void AddRibbonSegment(Vec3 p0, Vec3 side0, Rgba c0, Vec3 p1, Vec3 side1, Rgba c1, float style);
    Vec3 RibbonSide(Vec3 point, Vec3 tangent, float halfWidth) const;
    void AddLines(const RenderFrame& frame);
    void AddTrails(const RenderFrame& frame);
    void Draw(const Mat4& viewProjection, size_t first, size_t count, RenderStats& stats);

    const GlFunctions* gl_ = nullptr;
    GlProgram program_;
    GLint uViewProj_ = -1;
    GLuint vao_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    size_t lineVertices_ = 0;  // the first ones are the lines
    Vec3 eye_, right_, up_;
};

}  // namespace ff
