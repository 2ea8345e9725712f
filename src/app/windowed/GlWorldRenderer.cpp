/*
 * Gathers the world into a reused frame, draws it and keeps the draw's statistics.
 */
#include "app/windowed/GlWorldRenderer.hpp"

#include "platform/render/RenderGather.hpp"
#include "platform/render/gl/GlRenderer.hpp"

namespace ff {

void GlWorldRenderer::RenderWorld(World& world) {
    GatherRenderFrame(world, frame_);
    stats_ = gl_.Draw(frame_);
}

}  // namespace ff
