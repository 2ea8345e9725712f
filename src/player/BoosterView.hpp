#pragma once
// On a fist: shows a marker object while a damage boost runs on it (with
// overlapping boosts the first one to end hides it).

#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class ShpereFist;

class BoosterView : public Component {
  public:
    static void Describe(TypeBuilder<BoosterView>& type);

    Ref<SceneObject> view;

    void EnableView(bool enabled);

  protected:
    void BeforeFirstFrame() override;

  private:
    Ref<ShpereFist> fist;
    Connection boosterConnection;
};

}  // namespace ff
