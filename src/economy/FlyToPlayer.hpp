#pragma once
// On a thrown pickup: waits `delay` real seconds (so a pause does not
// lengthen it), then chases the player's node, moving at `speed` units per
// second of frame time, the speed growing by one unit per second of flight.
// It never stops by itself: collecting the pickup ends it. Switched off
// during the wait (which stops it), it waits the whole delay again once it
// is switched on.

#include "platform/scene/NodeRef.hpp"

namespace ff {

class FlyToPlayer : public Component {
  public:
    static void Describe(TypeBuilder<FlyToPlayer>& type);

    float delay = 0.0f;  // real seconds
    float speed = 0.0f;  // current speed, grows while flying

    bool IsStarted() const { return isStarted; }
    const NodeRef& Target() const { return target; }

  protected:
    void BeforeFirstFrame() override;
    void WhenActive() override;
    void EveryFrame() override;

  private:
    Sequence StartUp();

    bool isStarted = false;
    NodeRef target;              // the first Player's node
    bool startUpBegun_ = false;  // the first frame started the wait
    SequenceHandle startUp_;
};

}  // namespace ff
