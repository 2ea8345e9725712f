#pragma once
// Makes the deferred sound clips (DeferredClips) on a thread of its own, one
// after another, from Start until the owner goes; between them (all made) it
// sleeps until a scene loads more. A clip played before this thread reaches
// it is made by the play itself.

#include <atomic>
#include <thread>

namespace ff {

class ClipMakingThread {
  public:
    ClipMakingThread() = default;
    ~ClipMakingThread();
    ClipMakingThread(const ClipMakingThread&) = delete;
    ClipMakingThread& operator=(const ClipMakingThread&) = delete;

    void Start();
    bool Started() const { return thread_.joinable(); }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ff
