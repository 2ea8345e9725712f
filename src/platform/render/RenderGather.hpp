#pragma once
// Fills a RenderFrame from a World, once per frame: the main camera's view,
// every enabled MeshView, BlobShadow, LineView, TrailView and ParticleBurst on
// an active object, then the UI of every canvas in the UI system's draw order
// (images tinted by their button, sliders as a background and a fill, texts
// sized by their canvas), and on top the overlay labels asked for this frame.
// Headless: no GL, so tests can read what would be drawn.
//
// A steady frame allocates nothing: the frame's vectors keep their capacity
// and the UI entries (with their text strings) are overwritten in place.

namespace ff {

class World;
struct RenderFrame;

void GatherRenderFrame(World& world, RenderFrame& frame);

}  // namespace ff
