#pragma once
// CleanUp: undoes what a routine did before a wait, however the routine ends.
//
//   Sequence Boosting(float factor, float time) {
//       dmgMultiplier *= factor;
//       const CleanUp endBoost([this, factor] { dmgMultiplier /= factor; });
//       co_await WaitSeconds(time);
//   }
//
// Code after a wait never runs once the routine is stopped (deactivation,
// StopSequence, StopAllSequences, destruction), but a stopped routine's frame
// is destroyed with its locals, so their destructors do run: the undo above
// happens when the wait is over and also when the boost is cut short. The
// owner is still alive at that moment; other components are reached through
// Refs, which know whether their target still exists.

#include <utility>

namespace ff {

template <typename Undo>
class CleanUp {
  public:
    explicit CleanUp(Undo undo) : undo_(std::move(undo)) {}
    ~CleanUp() {
        if (armed_) undo_();
    }
    CleanUp(const CleanUp&) = delete;
    CleanUp& operator=(const CleanUp&) = delete;

    // The routine has done its own finishing (a punch thrown): nothing to undo.
    void Dismiss() { armed_ = false; }

  private:
    Undo undo_;
    bool armed_ = true;
};

}  // namespace ff
