#pragma once
// Cheat key G (only when the run has cheats on): pulls both fists for one
// second of game time, then throws both with a very large force.

#include "platform/scene/Component.hpp"

namespace ff {

class ShpereFist;

class DoublePucnhCheat : public Component {
  public:
    static void Describe(TypeBuilder<DoublePucnhCheat>& type);

    static constexpr float kPullForce = 7.0f;
    static constexpr float kPunchForce = 5000.0f;

    Ref<ShpereFist> fist1;
    Ref<ShpereFist> fist2;

  protected:
    void EveryFrame() override;

  private:
    Sequence Pulling(float time);
};

}  // namespace ff
