/*
 * Registers the sound as a record and describes its settings; the runtime channel in `source` is
 * left out of the description.
 */
#include "presentation/Sound.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void Sound::Describe(TypeBuilder<Sound>& type) {
    type.Field("name", &Sound::name);
    type.Field("clip", &Sound::clip);
    type.Field("volume", &Sound::volume);
    type.Field("pitch", &Sound::pitch);
    type.Field("loop", &Sound::loop);
    type.Field("minPitch", &Sound::minPitch);
}
FF_REGISTER_RECORD(Sound)

}  // namespace ff
