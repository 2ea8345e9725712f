/*
 * Reads one stored integer and switches two lists of objects to opposite states by it; the
 * registered Apply operation repeats the pass after the store has changed.
 */
#include "flow/ProgressSwitch.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void ProgressSwitch::Describe(TypeBuilder<ProgressSwitch>& type) {
    type.Field("key", &ProgressSwitch::key);
    type.Field("value", &ProgressSwitch::value);
    type.Field("activeWhenEqual", &ProgressSwitch::activeWhenEqual);
    type.Field("activeWhenDifferent", &ProgressSwitch::activeWhenDifferent);
    type.Operation("Apply", &ProgressSwitch::Apply);
}
FF_REGISTER_COMPONENT(ProgressSwitch)

void ProgressSwitch::Apply() {
    const bool equal = GetWorld().GetStore().GetInt(key) == value;
    for (const Ref<SceneObject>& o : activeWhenEqual)
        if (o) o->SetActive(equal);
    // Unset references are skipped. An object in both lists keeps the state this second loop gives
    // it.
    for (const Ref<SceneObject>& o : activeWhenDifferent)
        if (o) o->SetActive(!equal);
}

}  // namespace ff
