#include "presentation/FadeAway.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/sequence/CleanUp.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void FadeAway::Describe(TypeBuilder<FadeAway>& type) {
    type.Field("time", &FadeAway::time);
    type.ReadOnly("fading", &FadeAway::IsFading);
    type.Operation("Begin", &FadeAway::Begin);
}
FF_REGISTER_COMPONENT(FadeAway)

namespace {

// Handles to every T on the object and its active descendants, with their opacities.
template <typename T>
void Gather(SceneObject& object, std::vector<Ref<T>>& refs, std::vector<float>& opacity) {
    std::vector<T*> found;
    object.GetComponentsInChildren(found);
    refs.assign(found.begin(), found.end());
    opacity.clear();
    for (const T* c : found)
        opacity.push_back(c->opacity);
}

template <typename T>
void SetOpacity(std::vector<Ref<T>>& refs, const std::vector<float>& opacity, float factor) {
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i]) refs[i]->opacity = opacity[i] * factor;
}

}  // namespace

void FadeAway::Begin() {
    // A second call while fading (or once gone) changes nothing.
    if (IsFading() || !GetObject().ActiveInHierarchy()) return;
    Gather(GetObject(), images_, imageOpacity_);
    Gather(GetObject(), labels_, labelOpacity_);
    fading_ = StartSequence(Fade());
}

Sequence FadeAway::Fade() {
    // Its opacities go back however the fade ends (also cut short by a switch
    // off), so showing it again shows it whole.
    const CleanUp whole([this] {
        SetOpacity(images_, imageOpacity_, 1.0f);
        SetOpacity(labels_, labelOpacity_, 1.0f);
    });
    for (float t = 0.0f; t < time; t += GetTime().RealFrameTime()) {
        SetOpacity(images_, imageOpacity_, 1.0f - t / time);
        SetOpacity(labels_, labelOpacity_, 1.0f - t / time);
        co_await NextFrame();
    }
    GetObject().SetActive(false);
}

}  // namespace ff
