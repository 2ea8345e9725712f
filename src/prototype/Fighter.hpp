#pragma once
// The prototype's animated fighter: each move fires a trigger on its
// AnimationDriver and, once the move's state has played to its end,
// announces the state's name. Its fist hurt objects are off while the driver
// rests in "Idle", and a hurt fighter starts no move.

#include <string>

#include "platform/scene/Component.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class AnimationDriver;
class Compas;

class Fighter : public Component {
  public:
    static void Describe(TypeBuilder<Fighter>& type);

    // The name of a move's state once it has played to its end.
    Signal<const std::string&> AnimationEndHandler;
    Ref<SceneObject> fistLeft;
    Ref<SceneObject> fistRight;
    Ref<Compas> compas;
    bool IsIdle = false;  // the driver was in "Idle" this frame; also cleared by the scripted opponent

    void Punch();
    void BodyJabCross(int32_t side);
    void Hook(int32_t side);

    bool IsHurt() const { return isHurt; }
    void SetIsHurt(bool hurt);
    const std::string& CurrentStateName() const { return currentStateName; }

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void StartMove(const char* trigger, const char* stateName);
    void SetFistsActive(bool active);
    Sequence CheckForAnimationEnd();

    bool isHurt = false;
    Ref<AnimationDriver> animationDriver;
    SequenceHandle animationSequence;
    std::string currentStateName;
};

}  // namespace ff
