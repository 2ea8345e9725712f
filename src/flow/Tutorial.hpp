#pragma once
// The first-run lessons: instruction panels, one shown at a time, advanced by
// what the player does. Step 0 until the player is more than 1.0 away from
// the start point, step 1 until the first release on the punch area, step 2
// until the fifth hit on the tutorial opponent, which shows panel 3 and
// tells the round manager that the tutorial is won.

#include <cstdint>
#include <vector>

#include "platform/scene/NodeRef.hpp"
#include "platform/signal/WorldSignal.hpp"

namespace ff {

class Body;
class HandsButton;

class Tutorial : public Component {
  public:
    static void Describe(TypeBuilder<Tutorial>& type);

    static inline WorldSignal<> InputBlockerHandler;  // offered to listeners; nothing raises it

    std::vector<Ref<SceneObject>> steps;  // the panels in step order
    Ref<HandsButton> handsButton;
    Ref<Body> enemy;
    NodeRef playerTransform;
    NodeRef playerHomePoint;

    // Panel `step` alone; a step past the panels is logged and changes nothing.
    void ShowStep(int32_t step);
    void Hide();

    int32_t CurrentStep() const { return currentStep; }
    int32_t EnemyTakeHitCount() const { return enemyTakeHitCount; }

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void OnPointerDown() {}
    void OnPointerUp();
    void EnemyOnTake(Body& body, int32_t dmg, Vec3 point);

    int32_t currentStep = 0;
    int32_t enemyTakeHitCount = 0;
    Connection pointerDownConnection;
    Connection pointerUpConnection;
    Connection enemyHitConnection;  // stays once made: every later hit comes again
};

}  // namespace ff
