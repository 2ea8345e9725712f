/*
 * Converts spans of seconds into whole frames for the mixer: Render mixes them in chunks, while
 * Advance skips them and keeps the fraction in pendingFrames_.
 */
#include "platform/audio/MixerAudio.hpp"

#include <algorithm>
#include <cmath>

namespace ff {

std::vector<float> MixerAudio::Render(double seconds) {
    const double frames = seconds > 0.0 ? std::round(seconds * mixer_.OutputRate()) : 0.0;
    std::vector<float> out(2 * static_cast<size_t>(frames));
    constexpr size_t kChunk = 4096;
    for (size_t done = 0; done * 2 < out.size(); done += kChunk) {
        const size_t n = std::min(kChunk, out.size() / 2 - done);
        mixer_.Mix(out.data() + 2 * done, static_cast<int>(n));
    }
    return out;
}

void MixerAudio::SetSampleRate(int rate) {
    if (rate <= 0) return;
    // The leftover counts frames of the old rate, so it is rescaled before SetOutputRate replaces
    // that rate: 0.25 at 22050 becomes 0.5 at 44100.
    pendingFrames_ *= static_cast<double>(rate) / static_cast<double>(mixer_.OutputRate());
    mixer_.SetOutputRate(rate);
}

void MixerAudio::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    pendingFrames_ += seconds * mixer_.OutputRate();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_.Skip(static_cast<int64_t>(whole));
}

}  // namespace ff
