/*
 * Gives the world an off-screen framebuffer when it needs multisampling or a size other than the
 * window's, then copies it to the window. Begin picks the framebuffer, Make builds or reuses its
 * storage, and Finish resolves, stretches and leaves the window bound. Begin and Finish go in
 * pairs, since active_ and the window size pass from one to the other. If Make fails, Begin sets
 * broken_ and draws straight into the window from then on.
 */
#include "platform/render/gl/GlSceneTarget.hpp"

#include <algorithm>
#include <cmath>

namespace ff {

GlSceneTarget::~GlSceneTarget() {
    Release();
}

void GlSceneTarget::Release() {
    if (!gl_) return;
    const GLuint framebuffers[] = {multisampled_, plain_};
    const GLuint renderbuffers[] = {multisampledColor_, multisampledDepth_, plainColor_, plainDepth_};
    // GL ignores zero names here, so buffers that were never made need no test.
    gl_->deleteFramebuffers(2, framebuffers);
    gl_->deleteRenderbuffers(4, renderbuffers);
    multisampled_ = plain_ = multisampledColor_ = multisampledDepth_ = plainColor_ = plainDepth_ = 0;
    width_ = height_ = 0;
    // No real sample count is -1, so the next Make cannot mistake the released state for a match.
    samples_ = -1;
}

bool GlSceneTarget::Make(int width, int height, int samples) {
    // Frames with unchanged settings reuse the buffers; reallocation happens only on a change.
    if (width == width_ && height == height_ && samples == samples_) return true;
    Release();
    const GlFunctions& gl = *gl_;
    const auto storage = [&](GLuint& buffer, int count, GLenum format) {
        gl.genRenderbuffers(1, &buffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER, buffer);
        // A count of 0 means ordinary single-sample storage, so one helper serves both targets.
        gl.renderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
    };
    const auto attach = [&](GLuint& framebuffer, GLuint color, GLuint depth) {
        gl.genFramebuffers(1, &framebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (depth) gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // The plain target takes the world itself when there is no multisampling,
    // else the resolved samples (and needs no depth).
    storage(plainColor_, 0, GL_RGBA8);
    // With samples, plainDepth_ stays 0 and attach leaves the depth attachment out.
    if (samples == 0) storage(plainDepth_, 0, GL_DEPTH_COMPONENT24);
    bool complete = attach(plain_, plainColor_, plainDepth_);
    if (samples > 0) {
        storage(multisampledColor_, samples, GL_RGBA8);
        storage(multisampledDepth_, samples, GL_DEPTH_COMPONENT24);
        complete = complete && attach(multisampled_, multisampledColor_, multisampledDepth_);
    }
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // The error check also catches storage that could not be allocated. Release then drops
    // whatever was half built.
    if (!complete || gl.getError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void GlSceneTarget::Begin(int windowWidth, int windowHeight, float scale, int samples) {
    const GlFunctions& gl = *gl_;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    // Rounded to the nearest pixel and never below 1: 1280 at 0.75 gives 960, while 1 at 0.4 would
    // round to 0 and becomes 1.
    int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale)));
    int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale)));
    // At full scale without samples the world goes straight to the window, which saves the copy.
    active_ = !broken_ && (samples > 0 || width != windowWidth || height != windowHeight);
    if (active_ && !Make(width, height, samples)) {
        broken_ = true;
        active_ = false;
    }
    // Also undoes the scaling after a failed Make, so the world fills the window.
    if (!active_) {
        width = windowWidth;
        height = windowHeight;
    }
    gl.bindFramebuffer(GL_FRAMEBUFFER, active_ ? (samples_ > 0 ? multisampled_ : plain_) : 0);
    gl.viewport(0, 0, width, height);
}

void GlSceneTarget::Finish() {
    const GlFunctions& gl = *gl_;
    if (active_) {
        // GL does not allow a multisampled blit to change size, so samples are resolved at equal
        // size first and stretched in a second blit.
        if (samples_ > 0) {
            gl.bindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
            gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, plain_);
            gl.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // Equal sizes need no filtering, so nearest copies the pixels exactly.
        const bool stretched = width_ != windowWidth_ || height_ != windowHeight_;
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, plain_);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.blitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                           stretched ? GL_LINEAR : GL_NEAREST);
        gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Set even when no target was used, so what follows covers the full window.
    gl.viewport(0, 0, windowWidth_, windowHeight_);
    active_ = false;
}

}  // namespace ff
