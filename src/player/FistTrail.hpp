#pragma once
// On a fist: shows its motion trail for `time` seconds after every punch
// (each punch switches it off again at its own end; runs are not merged).

#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class ShpereFist;
class TrailView;

class FistTrail : public Component {
  public:
    static void Describe(TypeBuilder<FistTrail>& type);

    float time = 0.0f;  // scaled seconds
    Ref<TrailView> trail;

  protected:
    void BeforeFirstFrame() override;

  private:
    void OnPunch();
    Sequence EnableTrail();

    Ref<ShpereFist> fist;
    Connection punchConnection;
};

}  // namespace ff
