#pragma once
// The sound output the engine's AudioChannel components talk to: one voice
// per channel (clip, volume, pitch, loop, play from the start, stop) and a
// master volume. Backends: the real mixer on an SDL device, and a recording
// one for tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ff {

struct ClipMaking;

// Mono 32-bit float samples; shared, read-only sound data. A clip made on
// first use (DeferredClips) has `making` set and no samples until Make()
// has run: read `samples` only once Made() is true. Make() writes them once,
// from any thread; the audio output is only ever handed made clips.
struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    mutable std::vector<float> samples;  // mutable for Make() alone
    std::shared_ptr<ClipMaking> making;  // null: made up front

    bool Made() const;
    // Makes the samples if they are not made yet; waits when another thread is making them.
    void Make() const;

    float LengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

using VoiceId = uint32_t;

class AudioSystem {
  public:
    virtual ~AudioSystem() = default;
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Starts the clip from its beginning, also when it is still playing.
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
};

// Remembers every call as a line ("play Hit2", "stop Hands1", ...) so tests
// can check what sounded; keeps voice state so IsPlaying answers sensibly.
class RecordingAudio final : public AudioSystem {
  public:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        bool alive = true;
    };

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const SoundClip> clip) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    const std::vector<std::string>& Calls() const { return calls_; }
    const Voice* GetVoice(VoiceId voice) const;
    float MasterVolume() const { return masterVolume_; }
    void ClearCalls() { calls_.clear(); }

  private:
    Voice* Find(VoiceId voice);
    std::string ClipName(VoiceId voice);

    std::vector<Voice> voices_;
    std::vector<std::string> calls_;
    float masterVolume_ = 1.0f;
};

}  // namespace ff
