#pragma once
// The torso of a fighter: what opposing fists strike and what controllers
// walk. A fist tagged enemyFistTag that begins touching it deals damage equal
// to the whole part of its recorded speed, knocks the head and spawns the hit
// effect; TakeHitHandler tells everybody else. Move walks along world x and z
// inside a square around homePoint, and short rays stop it at walls.

#include <cstdint>
#include <string>

#include "platform/scene/NodeRef.hpp"
#include "platform/scene/Template.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class Head;
class HealthComponent;

class Body : public Component {
  public:
    static void Describe(TypeBuilder<Body>& type);

    // (the body hit, damage ≥ 1, first contact point on screen: pixels from the
    // bottom-left, depth in world units)
    Signal<Body&, int32_t, Vec3> TakeHitHandler;

    std::string enemyFistTag;
    float movingSpeed = 0.0f;
    NodeRef homePoint;
    TemplateRef particleTemplate;
    Ref<Head> head;
    bool invertAxis = false;
    int32_t layerMask = 4096;  // layer 12: walls and obstacles
    float distanceLimit = 0.0f;
    Vec3 pointR, pointL, pointRD, pointLD;  // editor markers only

    void Move(float xSpeed, float zSpeed);
    void SetMovingSpeed(float speed) { movingSpeed = speed; }
    void ResetPosition();
    void SetPoint(Node& point);
    void SetAlive() { isAlive = true; }
    void Death() { isAlive = false; }

    bool IsAlive() const { return isAlive; }

  protected:
    void BeforeFirstFrame() override;
    void WhenCollisionBegins(const Collision& collision) override;

  private:
    bool CanMoveDir(Vec3 dir, float distance) const;

    Ref<HealthComponent> healthComponent;
    bool isAlive = false;
};

}  // namespace ff
