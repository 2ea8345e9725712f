#pragma once
// Frames per second on the overlay: every `frequency` scaled seconds it
// counts the frames and real seconds since the last measurement and shows
// "FPS: n". The label stays empty until the first measurement, and keeps its
// value while the game is frozen.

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
    Sequence FPS();
};

}  // namespace ff
