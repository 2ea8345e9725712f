#pragma once
// One named sound of the audio manager's list, with the channel made for it
// when the manager is created.

#include <memory>
#include <string>

#include "platform/audio/AudioChannel.hpp"
#include "platform/scene/Ref.hpp"

namespace ff {

struct Sound {
    static void Describe(TypeBuilder<Sound>& type);

    std::string name;  // compared exactly
    std::shared_ptr<const SoundClip> clip;
    float volume = 0.0f;
    float pitch = 0.0f;
    bool loop = false;
    Ref<AudioChannel> source;
    float minPitch = 0.0f;  // base of AddPitch; 0 until taken
};

}  // namespace ff
