#pragma once
// Draws a RenderFrame with OpenGL 3.3 core or OpenGL ES 3.0 (whichever the
// current context is; shaders stay in the shared subset). A frame costs a
// handful of draw calls: one per shape kind present, one for lines, one for
// shadows + trails + particles, one for the whole UI layer.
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
#include "platform/render/gl/GlFunctions.hpp"
#include "platform/render/gl/TextAtlas.hpp"

namespace ff {

class GlMeshPass;
class GlEffectsPass;
class GlUiPass;

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `loader` is the window's (its context is current); `fontDirectory`
    // holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    bool Init(GlProcLoader loader, std::string& error, const std::string& fontDirectory = FF_FONT_DIR);
    // Draws into the viewport the frame names (its drawable size in pixels).
    RenderStats Draw(const RenderFrame& frame);
    // Top-down RGBA rows of the last drawn frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool WritePng(const std::string& path);
    TextSize MeasureText(std::string_view text, float size, bool bold = false) const;
    // Waits until the GPU has finished; for measurements only.
    void Finish() const;

    bool IsGles() const { return gles_; }
    // The context's GL_VERSION and GL_RENDERER strings.
    const std::string& Description() const { return description_; }

  private:
    GlFunctions gl_;
    TextAtlas atlas_;
    std::unique_ptr<GlMeshPass> meshes_;
    std::unique_ptr<GlEffectsPass> effects_;
    std::unique_ptr<GlUiPass> ui_;
    bool ready_ = false;
    bool gles_ = false;
    std::string description_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace ff
