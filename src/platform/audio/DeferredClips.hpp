#pragma once
// Synthesised clips made on first use instead of at load, so a window's first
// frame does not wait for every sound of the game. While deferral is on, the
// clip assets loaded are empty promises (SoundClip::making set); a clip is
// made when an AudioChannel first plays it, or earlier by MakeNext, which a
// game calls off its critical path (a worker thread after its first frame).
// A made clip is the same, sample for sample, as one made at load.
//
// Off by default: tests, tools and the simulator make clips at load.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.hpp"

namespace ff {

class DeferredClips {
  public:
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // A clip of `name` at `sampleRate` whose samples `make` writes the first
    // time they are needed. Waits in MakeNext's queue until then.
    static std::shared_ptr<const SoundClip> Defer(std::string name, int sampleRate,
                                                  std::function<void(std::vector<float>&)> make);

    // Makes the oldest clip still waiting (of those still in use); false when
    // none was left. Safe from any thread, beside plays on the game thread.
    static bool MakeNext();
    // Blocks until a clip waits to be made or `stop` is set (and Wake called).
    static void WaitForClips(const std::atomic<bool>& stop);
    // Wakes every WaitForClips, so a set `stop` is seen.
    static void Wake();
};

}  // namespace ff
