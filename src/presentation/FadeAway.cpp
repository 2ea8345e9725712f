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

// How many T the object and every descendant hold, active or not: the most
// a fade can gather, so its lists take their room before any fight frame.
template <typename T>
size_t CountInTree(SceneObject& object) {
    size_t count = 0;
    object.ForEachInTree([&count](SceneObject& o) {
        for (const auto& c : o.Components())
            if (ComponentAs<T>(c.get())) ++count;
    });
    return count;
}

template <typename T>
void Reserve(SceneObject& object, std::vector<Ref<T>>& refs, std::vector<float>& opacity) {
    const size_t count = CountInTree<T>(object);
    refs.reserve(count);
    opacity.reserve(count);
}

// Handles to every T on the object and its active descendants, with their opacities.
template <typename T>
void Gather(SceneObject& object, std::vector<Ref<T>>& refs, std::vector<float>& opacity) {
    refs.clear();
    opacity.clear();
    object.VisitComponentsInChildren<T>([&](T& c) {
        refs.emplace_back(&c);
        opacity.push_back(c.opacity);
    });
}

template <typename T>
void SetOpacity(std::vector<Ref<T>>& refs, const std::vector<float>& opacity, float factor) {
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i]) refs[i]->opacity = opacity[i] * factor;
}

}  // namespace

void FadeAway::WhenCreated() {
    Reserve(GetObject(), images_, imageOpacity_);
    Reserve(GetObject(), labels_, labelOpacity_);
}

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
