#pragma once
// Keyboard moves for the prototype fighter on its object: Q punch, E and R
// body jab left and right, A and S hook left and right.

#include "platform/scene/Component.hpp"

namespace ff {

class Fighter;

class InputController : public Component {
  public:
    static void Describe(TypeBuilder<InputController>& type);

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    Ref<Fighter> fighter;
};

}  // namespace ff
