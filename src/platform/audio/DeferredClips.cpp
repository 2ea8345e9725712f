/*
 * Puts off making clip samples until they are needed. Defer stores the maker in the clip and
 * queues a weak reference; then a direct Make or a worker's MakeNext, whichever comes first, runs
 * the maker. A worker alternates WaitForClips and MakeNext, and is ended by setting its stop flag
 * and then calling Wake.
 */
#include "platform/audio/DeferredClips.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace ff {

struct ClipMaking {
    std::once_flag once;
    std::atomic<bool> made{false};
    std::function<void(std::vector<float>&)> make;
};

namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    // Weak, so a clip dropped by its users is not kept alive just to be made.
    std::deque<std::weak_ptr<const SoundClip>> waiting;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

std::atomic<bool> enabled{false};

}  // namespace

bool SoundClip::Made() const {
    // Pairs with the release store in Make: a thread that reads true also sees the finished
    // samples.
    return !making || making->made.load(std::memory_order_acquire);
}

void SoundClip::Make() const {
    if (!making) return;
    // A second caller blocks here until the first has finished.
    std::call_once(making->once, [this] {
        making->make(samples);
        making->made.store(true, std::memory_order_release);
    });
}

void DeferredClips::SetEnabled(bool on) {
    enabled.store(on);
}

bool DeferredClips::Enabled() {
    return enabled.load();
}

std::shared_ptr<const SoundClip> DeferredClips::Defer(std::string name, int sampleRate,
                                                      std::function<void(std::vector<float>&)> make) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->making = std::make_shared<ClipMaking>();
    clip->making->make = std::move(make);
    Queue& queue = TheQueue();
    {
        const std::lock_guard<std::mutex> lock(queue.mutex);
        queue.waiting.push_back(clip);
    }
    queue.changed.notify_all();
    return clip;
}

void DeferredClips::WaitForClips(const std::atomic<bool>& stop) {
    Queue& queue = TheQueue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    // The condition is tested before sleeping, so a clip queued earlier is not missed.
    queue.changed.wait(lock, [&] { return stop.load() || !queue.waiting.empty(); });
}

// Taking the lock briefly keeps the notification from falling between a waiter's check of stop and
// its sleep, where it would be lost.
void DeferredClips::Wake() {
    Queue& queue = TheQueue();
    { const std::lock_guard<std::mutex> lock(queue.mutex); }
    queue.changed.notify_all();
}

bool DeferredClips::MakeNext() {
    Queue& queue = TheQueue();
    // Passes over clips that are gone or already made, so true means this call found one to make.
    while (true) {
        std::shared_ptr<const SoundClip> clip;
        {
            const std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.waiting.empty()) return false;
            clip = queue.waiting.front().lock();
            queue.waiting.pop_front();
        }
        // Made outside the lock: a play on the game thread may be waiting for this very clip.
        if (clip && !clip->Made()) {
            clip->Make();
            return true;
        }
    }
}

}  // namespace ff
