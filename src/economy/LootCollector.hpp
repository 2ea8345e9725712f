#pragma once
// The player's collecting volume (a trigger on or under the player): any
// pickup entering it is collected for `player`.

#include "platform/scene/Component.hpp"

namespace ff {

class LootCollector : public Component {
  public:
    static void Describe(TypeBuilder<LootCollector>& type);

    Ref<SceneObject> player;  // passed to every Collect; nothing is collected while unset

  protected:
    void WhenTriggerEntered(SceneObject& other) override;
};

}  // namespace ff
