#include "app/desktop/ClipMakingThread.hpp"

#include "platform/audio/DeferredClips.hpp"

namespace ff {

ClipMakingThread::~ClipMakingThread() {
    stop_.store(true);
    DeferredClips::Wake();
    // Waits for the clip in the making at most.
    if (thread_.joinable()) thread_.join();
}

void ClipMakingThread::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            if (!DeferredClips::MakeNext()) DeferredClips::WaitForClips(stop_);
        }
    });
}

}  // namespace ff
