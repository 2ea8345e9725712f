#pragma once
// The clash sound of two fists: "Hands1" when a fist begins touching an
// object whose name holds "Hand", then a short pause shared by every fist of
// the world so one clash does not sound several times.

#include "platform/scene/Component.hpp"

namespace ff {

class FistSoundComponent : public Component {
  public:
    static void Describe(TypeBuilder<FistSoundComponent>& type);

    static constexpr float deltaPause = 0.2f;  // scaled seconds
    // The pause every fist of one world shares (another world has its own).
    struct SharedPause {
        bool isPaused = false;
    };

  protected:
    void BeforeFirstFrame() override;
    void WhenCollisionBegins(const Collision& collision) override;
    void EveryFrame() override;

  private:
    SharedPause& WorldPause();

    float time = 0.0f;  // each fist gathers its own; only the one that ends the pause resets it
};

}  // namespace ff
