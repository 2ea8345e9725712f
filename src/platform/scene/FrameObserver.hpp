#pragma once
// Something that watches every frame of a world from outside the game: it
// sees the frame before the frame takes its input (the queued keys and
// pointer events, the screen, the frame's real seconds are then exactly what
// the frame will consume) and again once the frame is over (after its
// destruction and scene loads). Session recordings are made this way.

namespace ff {

class World;

class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    virtual void FrameStarting(World& world, float realSeconds) = 0;
    virtual void FrameEnded(World& world) = 0;
};

}  // namespace ff
