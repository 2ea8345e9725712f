#pragma once
// What a heavy blow feels like on a phone: a hit of at least `heavyHit`
// damage gives the camera a short shake and makes the struck fighter flash;
// a knockout shakes and flashes harder and holds the game still for a few
// frames (a hit-stop). Kept subtle, it runs on real time (so it plays
// through its own hit-stop) and does nothing while the player's settings
// turn hit effects off. It hears every fighter of the scene through the
// fight's events; the shake moves only the drawn view of the camera.

#include <cstdint>
#include <vector>

#include "platform/core/Vec3.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class Camera;
class MeshView;

class HitFeedback : public Component {
  public:
    static void Describe(TypeBuilder<HitFeedback>& type);

    Ref<Camera> camera;  // the one on its own object, else the main camera
    int32_t heavyHit = 14;
    float shake = 0.05f;  // world units, at the start of a shake
    float shakeTime = 0.16f;
    float knockoutShake = 0.12f;
    float knockoutShakeTime = 0.3f;
    float flash = 0.4f;  // 0..1 of the flash colour
    float knockoutFlash = 0.65f;
    float flashTime = 0.14f;
    float hitStop = 0.07f;  // real seconds the game holds still on a knockout

    bool IsShaking() const { return shakeLeft_ > 0.0f; }

  protected:
    void BeforeFirstFrame() override;
    void WhenActive() override;
    void AfterFrame() override;

  private:
    struct Flash {
        Ref<MeshView> mesh;
        float strength = 0.0f;
        float left = 0.0f;
    };

    void OnHit(SceneObject& struck, int32_t dmg);
    void OnKnockout(SceneObject& struck);
    bool On() const;
    void Kick(SceneObject& struck, float amplitude, float time, float flashStrength);
    void UpdateShake(float seconds);
    void UpdateFlashes(float seconds);

    Connection hitConnection;
    Connection knockoutConnection;
    float amplitude_ = 0.0f;
    float shakeTotal_ = 0.0f;
    float shakeLeft_ = 0.0f;
    float shakeClock_ = 0.0f;
    std::vector<Flash> flashes_;
    std::vector<MeshView*> found_;  // reused: a steady fight allocates nothing
};

}  // namespace ff
