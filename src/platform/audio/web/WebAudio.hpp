#pragma once
// The AudioSystem in a browser: the game's own Mixer feeding a Web Audio
// ScriptProcessorNode (stereo, the context's own sample rate). The node runs
// on the page's one thread, between frames, so nothing is locked.
// Browsers play sound only after a gesture, and the game waits for one too:
// the context stays suspended until the first touch, click or key, then
// runs, and it is suspended again while the page is hidden. While it is not
// running the mixer is moved on with the frames (Advance), so one-shot
// sounds end on time and IsPlaying answers as with sound.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Mixer.hpp"

namespace ff {

class WebAudio final : public AudioSystem {
    struct Private {
        explicit Private() = default;
    };

  public:
    static constexpr int kBufferFrames = 1024;

    // Null with the reason when the browser has no Web Audio.
    static std::unique_ptr<WebAudio> Open(std::string& error);
    WebAudio(Private, int sampleRate);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    VoiceId CreateVoice() override { return mixer_.CreateVoice(); }
    void DestroyVoice(VoiceId voice) override { mixer_.DestroyVoice(voice); }
    void SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) override {
        mixer_.SetClip(voice, std::move(clip));
    }
    void SetVolume(VoiceId voice, float volume) override { mixer_.SetVolume(voice, volume); }
    void SetPitch(VoiceId voice, float pitch) override { mixer_.SetPitch(voice, pitch); }
    void SetLoop(VoiceId voice, bool loop) override { mixer_.SetLoop(voice, loop); }
    void Play(VoiceId voice) override { mixer_.Play(voice); }
    void Stop(VoiceId voice) override { mixer_.Stop(voice); }
    bool IsPlaying(VoiceId voice) const override { return mixer_.IsPlaying(voice); }
    void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }

    // Once per frame with the frame's real seconds.
    void Advance(double seconds);
    // The page was hidden (true) or shown again.
    void SetPaused(bool paused);

    // Called by the node for each buffer: the next `frames` frames, interleaved stereo.
    const float* Mix(int frames);

  private:
    Mixer mixer_;
    std::vector<float> buffer_;
    double pendingFrames_ = 0.0;
};

}  // namespace ff
