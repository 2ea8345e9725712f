#pragma once
// Draws a RenderFrame with OpenGL 3.3 core or OpenGL ES 3.0 (whichever the
// current context is; shaders stay in the shared subset). A frame costs a
// handful of draw calls: one per shape kind present, one for lines, one for
// shadows + trails + particles, one for the whole UI layer.
//
// The 3D world may be drawn into a target of its own (GlSceneTarget):
// multisampled on GPUs, smaller than the window at a render scale below 1.
// The UI is always drawn at the window's full resolution.
//
// Usage: make the window's context current, Init once, then each frame
// Draw and swap. ReadPixels / WritePng read the frame just drawn, so call them
// after Draw and before the swap. Destroy the renderer before its context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/RenderScaleGovernor.hpp"
#include "platform/render/gl/GlFunctions.hpp"
#include "platform/render/gl/TextAtlas.hpp"

namespace ff {

class GlMeshPass;
class GlEffectsPass;
class GlUiPass;
class GlSceneTarget;
class GlProgramCache;

struct GlRendererOptions {
    std::string fontDirectory = FF_FONT_DIR;  // DejaVuSans.ttf, DejaVuSans-Bold.ttf and their baked atlas
    // Samples per pixel of the world; below 0 picks: 4 on a GPU, none on a
    // software renderer (which pays for every sample on the CPU).
    int msaaSamples = -1;
    // Where linked programs are kept between runs (GlProgramCache); empty: nowhere.
    std::string programCacheFolder;
};

// Whether a GL_RENDERER string names a renderer that runs on the CPU.
bool IsSoftwareRenderer(std::string_view rendererName);

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Set-up in two halves: StartInit hands the shaders to the driver (which
    // may compile them on threads of its own) and reads the glyph atlas;
    // CompleteInit waits for the shaders. Loading a scene in between overlaps
    // the two. Nothing is drawn before CompleteInit succeeds. Init does both.
    // `loader` is the window's (its context is current).
    bool StartInit(GlProcLoader loader, std::string& error, const GlRendererOptions& options = {});
    bool CompleteInit(std::string& error);
    bool Init(GlProcLoader loader, std::string& error, const GlRendererOptions& options = {}) {
        return StartInit(loader, error, options) && CompleteInit(error);
    }
    // Draws into the viewport the frame names (its drawable size in pixels).
    RenderStats Draw(const RenderFrame& frame);
    // The world's resolution as a share of the window's, kMinRenderScale..1.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    // Top-down RGBA rows of the last drawn frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool WritePng(const std::string& path);
    TextSize MeasureText(std::string_view text, float size, bool bold = false) const;
    // Waits until the GPU has finished; for measurements only.
    void Finish() const;

    bool IsGles() const { return gles_; }
    bool IsSoftware() const { return software_; }
    int MsaaSamples() const { return samples_; }
    // True once the driver refused the world's own target (the world is then
    // drawn straight into the window, without multisampling or scale).
    bool SceneTargetFailed() const;
    // The context's GL_VERSION and GL_RENDERER strings.
    const std::string& Description() const { return description_; }
    // How many of the programs StartInit began came from the program cache.
    int ProgramsFromCache() const;

  private:
    GlFunctions gl_;
    TextAtlas atlas_;
    std::unique_ptr<GlMeshPass> meshes_;
    std::unique_ptr<GlEffectsPass> effects_;
    std::unique_ptr<GlUiPass> ui_;
    std::unique_ptr<GlSceneTarget> target_;
    std::unique_ptr<GlProgramCache> programCache_;
    bool started_ = false;
    bool ready_ = false;
    bool gles_ = false;
    bool software_ = false;
    int samples_ = 0;
    float renderScale_ = 1.0f;
    std::string description_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace ff
