#pragma once
// A platform that bobs between two turning points and slides sideways with
// the on-screen joystick, held within x -1..1.

#include "platform/scene/Component.hpp"

namespace ff {

class Joystick;

class Platform : public Component {
  public:
    static void Describe(TypeBuilder<Platform>& type);

    static constexpr float kSideLimit = 1.0f;

    float oscillationSpeed = 0.0f;  // units per second of the bobbing
    float amplitude = 0.0f;         // half its height
    Ref<Joystick> joystick;
    float sideSpeed = 0.0f;  // units per second per unit of joystick input

    void Move(float dir);

    Vec3 Top() const { return top; }
    Vec3 Down() const { return down; }
    float Direction() const { return direction; }

  protected:
    void WhenCreated() override;
    void EveryFrame() override;

  private:
    Vec3 top;
    Vec3 down;
    float direction = 0.0f;  // +1 up, -1 down
};

}  // namespace ff
