#pragma once
// Frames per second on the overlay: every `frequency` scaled seconds it
// counts the frames and real seconds since the last measurement and shows
// "FPS: n". The label stays empty until the first measurement, and keeps its
// value while the game is frozen. It sits in the top-left corner, sized for
// the screen like the HUD.

#include <string>

#include "platform/scene/Component.hpp"
#include "platform/ui/UiOverlay.hpp"

namespace ff {

class FPSCounter : public Component {
  public:
    static void Describe(TypeBuilder<FPSCounter>& type);

    float frequency = 1.0f;  // scaled seconds between measurements
    std::string fps;         // the text shown
    OverlayStyle style;

  protected:
    void BeforeFirstFrame() override;
    void AfterFrame() override;

  private:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    static constexpr float kMargin = 20.0f;
    static constexpr float kWidth = 300.0f;
    static constexpr float kHeight = 100.0f;

    Sequence FPS();

    OverlayStyle drawnStyle_;  // `style` at the screen's scale
};

}  // namespace ff
