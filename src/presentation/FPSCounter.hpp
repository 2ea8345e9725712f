#pragma once
// Frames per second on the overlay: every `frequency` scaled seconds it
// counts the frames and real seconds since the last measurement and shows
// "FPS: n". The label stays empty until the first measurement, and keeps its
// value while the game is frozen.

#include <string>

#include "platform/scene/Component.hpp"
#include "presentation/OverlayDrawer.hpp"

namespace ff {

class FPSCounter : public Component {
  public:
    static void Describe(TypeBuilder<FPSCounter>& type);

    float frequency = 1.0f;  // scaled seconds between measurements
    std::string fps;         // the text shown
    OverlayTextStyle style;

    static constexpr OverlayRect kLabelRect{0.0f, 0.0f, 300.0f, 100.0f};

  protected:
    void BeforeFirstFrame() override;
    void AfterFrame() override;

  private:
    Sequence FPS();
};

}  // namespace ff
