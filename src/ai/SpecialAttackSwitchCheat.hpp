#pragma once
// Debug: a key flips the opponent AI's special flag, when the run has cheats on.

#include "platform/input/Key.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class ShpereAI;

class SpecialAttackSwitchCheat : public Component {
  public:
    static void Describe(TypeBuilder<SpecialAttackSwitchCheat>& type);

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    Key key = Key::None;
    Ref<ShpereAI> aI;
};

}  // namespace ff
