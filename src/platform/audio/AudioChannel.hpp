#pragma once
// AudioChannel: one voice of the world's audio output on an object: a clip,
// volume, pitch and loop flag; Play starts from the beginning, Stop silences.

#include <memory>

#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class AudioChannel : public Component {
  public:
    static void Describe(TypeBuilder<AudioChannel>& type);
    ~AudioChannel() override;

    void SetClip(std::shared_ptr<const SoundClip> clip);
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetLoop(bool loop);
    void Play();
    void Stop();
    bool IsPlaying() const;

    std::shared_ptr<const SoundClip> Clip() const { return clip_; }
    float Volume() const { return volume_; }
    float Pitch() const { return pitch_; }
    bool Loop() const { return loop_; }

  protected:
    void WhenDestroyed() override;

  private:
    VoiceId Voice();
    void GiveClip(bool evenUnmade);

    std::shared_ptr<const SoundClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    VoiceId voice_ = 0;
    bool clipGiven_ = false;  // the voice holds clip_
    AudioSystem* audio_ = nullptr;
};

}  // namespace ff
