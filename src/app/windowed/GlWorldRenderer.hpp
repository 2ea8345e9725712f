#pragma once
// Draws the world with the GL renderer: gathers the frame from the scene,
// then submits it. (A paused world is ticked too, so it draws like any other.)

#include "platform/render/RenderFrame.hpp"
#include "platform/scene/World.hpp"

namespace ff {

class GlRenderer;

class GlWorldRenderer final : public FrameRenderer {
  public:
    explicit GlWorldRenderer(GlRenderer& gl) : gl_(gl) {}

    void RenderWorld(World& world) override;
    const RenderStats& LastStats() const { return stats_; }

  private:
    GlRenderer& gl_;
    RenderFrame frame_;
    RenderStats stats_;
};

}  // namespace ff
