#pragma once
// A flying text copy: when it becomes active it finds its label, plays its
// "FlyingText" animation and removes itself 0.8 s (scaled) later.

#include "platform/scene/Component.hpp"

namespace ff {

class TextLabel;

class FlyingText : public Component {
  protected:
    void WhenActive() override;
    Ref<TextLabel> text;
};

}  // namespace ff
