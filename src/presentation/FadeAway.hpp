#pragma once
// Fades a piece of the HUD out: Begin runs the opacity of every image and
// text on its object and below from where it is to 0 over `time` real
// seconds (it also fades on the frozen start screen), then switches the
// object off. Bound in the scene, such as to the first punch for the hint.

#include <vector>

#include "platform/scene/Component.hpp"

namespace ff {

class ImageWidget;
class TextLabel;

class FadeAway : public Component {
  public:
    static void Describe(TypeBuilder<FadeAway>& type);

    float time = 0.4f;

    void Begin();
    bool IsFading() const { return IsSequenceRunning(fading_); }

  protected:
    void WhenCreated() override;

  private:
    Sequence Fade();

    SequenceHandle fading_;
    std::vector<Ref<ImageWidget>> images_;
    std::vector<Ref<TextLabel>> labels_;
    std::vector<float> imageOpacity_;
    std::vector<float> labelOpacity_;
};

}  // namespace ff
