#pragma once
// Where the 3D world is drawn when that is not straight into the window: a
// multisampled target (smooth edges on GPUs, which multisample cheaply), a
// smaller one at a render scale below 1 (fewer pixels to fill on slow
// renderers), or both. Finish copies it into the window's framebuffer,
// resolving the samples and stretching it to the window's size, so what is
// drawn after (the UI) stays at the window's full resolution.
// Everything used is in GL 3.3 core and GLES 3.0.

#include "platform/render/gl/GlFunctions.hpp"

namespace ff {

class GlSceneTarget {
  public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    void Init(const GlFunctions& gl) { gl_ = &gl; }
    // Binds the framebuffer the world is drawn into for a window of
    // `windowWidth` x `windowHeight` and sets the viewport to the size drawn
    // at. Where the driver cannot make the target, the world goes straight
    // into the window (Failed() tells).
    void Begin(int windowWidth, int windowHeight, float scale, int samples);
    // Copies the world into the window's framebuffer, leaves that bound with
    // its viewport set.
    void Finish();
    bool Failed() const { return broken_; }

  private:
    bool Make(int width, int height, int samples);
    void Release();

    const GlFunctions* gl_ = nullptr;
    GLuint multisampled_ = 0, plain_ = 0;                                                     // framebuffers
    GLuint multisampledColor_ = 0, multisampledDepth_ = 0, plainColor_ = 0, plainDepth_ = 0;  // renderbuffers
    int width_ = 0, height_ = 0, samples_ = -1;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool active_ = false;  // this frame draws into the target
    bool broken_ = false;  // the driver refused it: stop trying
};

}  // namespace ff
