#include "platform/render/gl/GlRenderer.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/CameraMath.hpp"
#include "platform/render/gl/GlEffectsPass.hpp"
#include "platform/render/gl/GlMeshPass.hpp"
#include "platform/render/gl/GlUiPass.hpp"

namespace ff {

namespace {

std::string GlString(const GlFunctions& gl, GLenum name) {
    const GLubyte* s = gl.getString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(GlProcLoader loader, std::string& error, const std::string& fontDirectory) {
    ready_ = false;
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
    gles_ = version.rfind("OpenGL ES", 0) == 0;
    description_ = version + " / " + GlString(gl_, GL_RENDERER);
    if (!atlas_.Load(fontDirectory, error)) return false;
    meshes_ = std::make_unique<GlMeshPass>();
    effects_ = std::make_unique<GlEffectsPass>();
    ui_ = std::make_unique<GlUiPass>();
    if (!meshes_->Init(gl_, gles_, error) || !effects_->Init(gl_, gles_, error) ||
        !ui_->Init(gl_, gles_, atlas_, error)) {
        return false;
    }
    atlas_.ReleasePixels();  // the texture has them now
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
    if (!ready_ || w <= 0 || h <= 0) return stats;
    lastWidth_ = w;
    lastHeight_ = h;
    const GlFunctions& gl = gl_;
    const Mat4 viewProjection = CameraViewProjection(frame.camera, w, h);

    gl.viewport(0, 0, w, h);
    const Rgba& sky = frame.camera.clearColor;
    gl.clearColor(sky.r, sky.g, sky.b, 1.0f);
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
    gl.enable(GL_BLEND);
    // Keeps the target's alpha at 1 so read-backs are opaque.
    gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    effects_->Prepare(frame);
    effects_->DrawLines(viewProjection, stats);

    gl.depthMask(GL_FALSE);
    gl.enable(GL_CULL_FACE);
    meshes_->DrawTranslucent(frame, viewProjection, stats);
    gl.disable(GL_CULL_FACE);
    gl.enable(GL_POLYGON_OFFSET_FILL);
    gl.polygonOffset(-1.0f, -2.0f);
    effects_->DrawBlended(viewProjection, stats);
    gl.disable(GL_POLYGON_OFFSET_FILL);

    gl.disable(GL_DEPTH_TEST);
    ui_->Draw(frame, stats);
    gl.depthMask(GL_TRUE);
    return stats;
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready_ || lastWidth_ <= 0 || lastHeight_ <= 0) return false;
    width = lastWidth_;
    height = lastHeight_;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    gl_.pixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (gl_.getError() != GL_NO_ERROR) return false;
    // GL reads bottom-up; images go top-down.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)));
    }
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
