#pragma once
// Points the player's punch control at the enemy that has just become the
// current one (an initializable of the walking level's enemy switcher), so
// a press throws the fist on that enemy's side, as in a round.

#include "common/IInitializable.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class HandsButton;

class EnemyAim : public Component, public IInitializable {
  public:
    static void Describe(TypeBuilder<EnemyAim>& type);

    Ref<HandsButton> handsButton;

    void Initialize(SceneObject& obj) override;
};

}  // namespace ff
