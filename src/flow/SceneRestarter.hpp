#pragma once
// Reloads the active scene some real seconds after it is asked to: a fight
// scene without a round around it starts over when a fighter dies.

#include "platform/scene/Component.hpp"

namespace ff {

class SceneRestarter : public Component {
  public:
    static void Describe(TypeBuilder<SceneRestarter>& type);
    void RestartAfter(float seconds);

  private:
    Sequence Restart(float seconds);
    SequenceHandle pending;
};

}  // namespace ff
