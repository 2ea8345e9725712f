#pragma once
// On a button: a click reloads the active scene from scratch (the saved
// progress stays as it is).

#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class ButtonWidget;

class RestartButton : public Component {
  public:
    static void Describe(TypeBuilder<RestartButton>& type);

  protected:
    void WhenCreated() override;
    void WhenDestroyed() override;

  private:
    void Restart();

    Ref<ButtonWidget> button;
    Connection clickConnection;
};

}  // namespace ff
