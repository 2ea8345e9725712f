#pragma once
// Lets the scene pause and resume the game (buttons, animation events).

#include "platform/scene/Component.hpp"

namespace ff {

class TimeScaleScript : public Component {
  public:
    static void Describe(TypeBuilder<TimeScaleScript>& type);

    void SetTimeScale(float scale);
};

}  // namespace ff
