/*
 * Owns the passes that draw a frame and sets the GL state they share. StartInit loads the GL
 * functions, creates the passes and starts their programs; CompleteInit collects the results and
 * sets ready_, without which Draw and ReadPixels return early. Draw's order is part of the
 * picture: opaque shapes, lines, translucent shapes and blended effects go to the scene target,
 * which is then copied to the window before the UI is drawn over it. The last drawn size is kept
 * for read-backs.
 */
#include "platform/render/gl/GlRenderer.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/CameraMath.hpp"
#include "platform/render/gl/GlEffectsPass.hpp"
#include "platform/render/gl/GlMeshPass.hpp"
#include "platform/render/gl/GlProgramCache.hpp"
#include "platform/render/gl/GlSceneTarget.hpp"
#include "platform/render/gl/GlUiPass.hpp"

namespace ff {

namespace {

// GL returns null when it cannot answer; as an empty string it lets StartInit recognise a missing
// context.
std::string GlString(const GlFunctions& gl, GLenum name) {
    const GLubyte* s = gl.getString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

// Looks for a case-sensitive substring, because drivers add details around the name: "llvmpipe
// (LLVM)" matches "llvmpipe".
bool IsSoftwareRenderer(std::string_view name) {
    for (std::string_view cpu :
         {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer", "Microsoft Basic Render"}) {
        if (name.find(cpu) != std::string_view::npos) return true;
    }
    return false;
}

// Defined here because the header only forward-declares the types its unique_ptr members own.
GlRenderer::GlRenderer() = default;

// Members go in reverse order of declaration, so gl_ outlives the passes and the target, which
// call it to delete their GL objects.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::StartInit(GlProcLoader loader, std::string& error, const GlRendererOptions& options) {
    // Cleared first, so a failed restart leaves a renderer that refuses to draw.
    ready_ = started_ = false;
    const char* missing = nullptr;
    if (!gl_.Load(loader, &missing)) {
        error = std::string("GL function missing: ") + (missing ? missing : "?");
        return false;
    }
    const std::string version = GlString(gl_, GL_VERSION);
    if (version.empty()) {
        error = "no current GL context";
        return false;
    }
    // Searching backwards from position 0 tests the prefix alone.
    gles_ = version.rfind("OpenGL ES", 0) == 0;
    const std::string renderer = GlString(gl_, GL_RENDERER);
    description_ = version + " / " + renderer;
    software_ = IsSoftwareRenderer(renderer);
    GLint maxSamples = 0;
    gl_.getIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples on a driver that allows 4 gives 4, and -1 on a software renderer
    // gives 0. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp forbids.
    samples_ = std::clamp(options.msaaSamples < 0 ? (software_ ? 0 : 4) : options.msaaSamples, 0,
                          std::max(maxSamples, 0));
    // The shaders first, so a driver can compile them while the atlas is read.
    meshes_ = std::make_unique<GlMeshPass>();
    effects_ = std::make_unique<GlEffectsPass>();
    ui_ = std::make_unique<GlUiPass>();
    target_ = std::make_unique<GlSceneTarget>();
    // The description becomes part of each cache key, so a changed driver version no longer finds
    // the old programs. The cache must exist before the Start calls that receive it.
    programCache_ = std::make_unique<GlProgramCache>(gl_, options.programCacheFolder, description_);
    meshes_->Start(gl_, gles_, programCache_.get());
    effects_->Start(gl_, gles_, programCache_.get());
    ui_->Start(gl_, gles_, programCache_.get());
    target_->Init(gl_);
    // Leaving here keeps started_ false, so CompleteInit refuses to go on.
    if (!atlas_.Load(options.fontDirectory, error)) return false;
    ui_->UploadAtlas(atlas_);
    atlas_.ReleasePixels();  // the texture has them now
    // Sent now: a browser's GPU process otherwise gets the compiles and the
    // upload only when CompleteInit asks how the links went, and works on
    // them then instead of while the scene loads.
    gl_.flush();
    started_ = true;
    return true;
}

bool GlRenderer::CompleteInit(std::string& error) {
    if (!started_) {
        error = "the renderer's set-up was not started";
        return false;
    }
    // Stops at the first pass that fails, whose message is the one left in `error`.
    if (!meshes_->Complete(error) || !effects_->Complete(error) || !ui_->Complete(error)) return false;
    const GLenum status = gl_.getError();
    if (status != GL_NO_ERROR) {
        error = "GL error during set-up: " + std::to_string(status);
        return false;
    }
    ready_ = true;
    return true;
}

RenderStats GlRenderer::Draw(const RenderFrame& frame) {
    RenderStats stats;
    const int w = frame.viewportWidth, h = frame.viewportHeight;
    // A window without area gives empty stats and leaves the last drawn size alone.
    if (!ready_ || w <= 0 || h <= 0) return stats;
    lastWidth_ = w;
    lastHeight_ = h;
    const GlFunctions& gl = gl_;
    const Mat4 viewProjection = CameraViewProjection(frame.camera, w, h);

    target_->Begin(w, h, renderScale_, samples_);
    const Rgba& sky = frame.camera.clearColor;
    gl.clearColor(sky.r, sky.g, sky.b, 1.0f);
    // The depth mask governs clears as well; if it were off, the old depth values would survive
    // the clear.
    gl.depthMask(GL_TRUE);
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Shapes: depth on, back faces culled. The world is left-handed, so a
    // triangle wound outwards shows clockwise on screen.
    gl.enable(GL_DEPTH_TEST);
    gl.depthFunc(GL_LEQUAL);
    gl.enable(GL_CULL_FACE);
    gl.cullFace(GL_BACK);
    gl.frontFace(GL_CW);
    gl.disable(GL_BLEND);
    meshes_->Prepare(frame);
    meshes_->DrawOpaque(frame, viewProjection, stats);

    gl.disable(GL_CULL_FACE);
    // Source alpha 0.5 over a stored 1 gives 0.5 * 1 + 1 * (1 - 0.5) = 1.
    gl.enable(GL_BLEND);
    // Keeps the target's alpha at 1 so read-backs are opaque.
    gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    effects_->Prepare(frame);
    effects_->DrawLines(viewProjection, stats);

    // From here on the depth test still hides what lies behind solid shapes, but blended surfaces
    // no longer write depth and so cannot cut each other out.
    gl.depthMask(GL_FALSE);
    gl.enable(GL_CULL_FACE);
    meshes_->DrawTranslucent(frame, viewProjection, stats);
    gl.disable(GL_CULL_FACE);
    // No polygon offset: shadows float just above the ground instead, and a
    // software renderer builds its triangle set-up anew for every offset state.
    effects_->DrawBlended(viewProjection, stats);

    gl.disable(GL_DEPTH_TEST);
    // Must come before the UI: it copies the world over the whole window and would wipe out
    // anything drawn there earlier.
    target_->Finish();
    ui_->Draw(frame, stats);
    gl.depthMask(GL_TRUE);
    return stats;
}

void GlRenderer::SetRenderScale(float scale) {
    renderScale_ = std::clamp(scale, kMinRenderScale, 1.0f);
}

int GlRenderer::ProgramsFromCache() const {
    // The passes are null until StartInit has created them.
    if (!meshes_ || !effects_ || !ui_) return 0;
    return meshes_->ProgramsFromCache() + effects_->ProgramsFromCache() + ui_->ProgramsFromCache();
}

bool GlRenderer::SceneTargetFailed() const {
    return target_ && target_->Failed();
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready_ || lastWidth_ <= 0 || lastHeight_ <= 0) return false;
    width = lastWidth_;
    height = lastHeight_;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Rows must be packed tightly to match `row`. With an alignment of 8, a 3-pixel row of 12
    // bytes would be padded to 16.
    gl_.pixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (gl_.getError() != GL_NO_ERROR) return false;
    // GL reads bottom-up; images go top-down.
    for (int y = 0; y < height / 2; ++y) {
        // Row y trades places with row height - 1 - y: at height 5, 0 with 4 and 1 with 3, while
        // row 2 stays put.
        std::swap_ranges(
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)));
    }
    // Every fourth byte is alpha; it is forced opaque whatever the window's framebuffer held.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool GlRenderer::WritePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) return false;
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

void GlRenderer::Finish() const {
    if (ready_) gl_.finish();
}

TextSize GlRenderer::MeasureText(std::string_view text, float size, bool bold) const {
    return atlas_.Measure(text, size, bold);
}

}  // namespace ff
