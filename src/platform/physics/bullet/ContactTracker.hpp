#pragma once
// Finds the pairs of bodies that began touching in a step: after the step it
// walks Bullet's contact manifolds, keys each touching pair by its ordered
// body slots (and whether a trigger is involved), and reports the keys that
// were not there after the previous step. Nothing here runs inside Bullet's
// callbacks, and the buffers keep their capacity from step to step.
//
// A pair missing for a single step still counts as touching: a fast body
// with swept collision gets an early (predictive) contact, is then stopped
// at the surface by the sweep in a step that has no contact points, and only
// touches for real in the step after. Without the grace step one punch
// would begin twice.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/ContactBegin.hpp"

class btDispatcher;

namespace ff {

class ContactTracker {
  public:
    ContactTracker();

    // generations[slot] is the generation of the body in that slot.
    void Update(btDispatcher& dispatcher, std::span<const std::uint32_t> generations);
    // A body left the world: its pairs end now, so it can begin again later.
    void Forget(int slot);
    void ClearBegins() { begins_.clear(); }

    const std::vector<ContactBegin>& Begins() const { return begins_; }

  private:
    struct PairKey {
        int low;
        int high;
        bool trigger;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touch {
        PairKey key;
        int manifold;
        auto operator<=>(const Touch&) const = default;
    };
    struct Tracked {
        PairKey key;
        int missedSteps;  // 0: touching in the last step
    };
    static constexpr int kGraceSteps = 1;

    void AddPoints(ContactBegin& begin, btDispatcher& dispatcher, int manifold) const;

    std::vector<Touch> touches_;
    std::vector<Tracked> previous_;  // sorted by key, unique
    std::vector<Tracked> current_;
    std::vector<ContactBegin> begins_;
};

}  // namespace ff
