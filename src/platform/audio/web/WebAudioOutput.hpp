#pragma once
// The game's sound in a browser: a MixerAudio (the game's own mixer) played
// through a Web Audio ScriptProcessorNode, stereo at the context's own sample
// rate. The node runs on the page's one thread, between frames, so nothing
// is locked.
// Browsers play sound only after a gesture, and the game waits for one too:
// the context stays suspended until the first touch, click or key, then
// runs, and it is suspended again while the page is hidden. While it is not
// running, Advance moves the mixer on with the frames, so one-shot sounds end
// on time and IsPlaying answers as with sound.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MixerAudio.hpp"

namespace ff {

class WebAudioOutput {
    struct Private {
        explicit Private() = default;
    };

  public:
    static constexpr int kBufferFrames = 1024;

    // Null with the reason when the browser has no Web Audio.
    static std::unique_ptr<WebAudioOutput> Open(std::string& error);
    WebAudioOutput(Private, int sampleRate);
    ~WebAudioOutput();
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    // The rate the mixer must be made for.
    int SampleRate() const { return sampleRate_; }
    // Plays `mixer` (alive as long as this output) from now on.
    void Attach(MixerAudio& mixer);
    // Once per frame with the frame's seconds.
    void Advance(double seconds);
    // The page was hidden (true) or shown again.
    void SetPaused(bool paused);

    // Called by the node for each buffer: the next `frames` frames, interleaved stereo.
    const float* Mix(int frames);

  private:
    int sampleRate_;
    MixerAudio* mixer_ = nullptr;
    std::vector<float> buffer_;
};

}  // namespace ff
