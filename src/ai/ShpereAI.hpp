#pragma once
// ShpereAI: a computer opponent. Every frame it steers its body (sideways to
// stay in front of the player, forward or back to keep its distance band) and,
// when nothing else is going on, starts its next action: a charge-and-punch
// with one fist or, with an even chance, its special attack. A heavy hit
// knocks it out for a while. Every wait counts real seconds; movement and
// pulling use frame time. Its numbers come from its AIConfig.

#include <memory>

#include "ai/AIConfig.hpp"
#include "platform/scene/NodeRef.hpp"
#include "platform/scene/Template.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class Body;
class ShpereFist;
class Skin;
class ISpecialAttack;

class ShpereAI : public Component {
  public:
    static void Describe(TypeBuilder<ShpereAI>& type);

    Signal<Vec3> StunHandler;

    void SetLevel(std::shared_ptr<const AIConfig> aIConfig);
    void StartMoveToEnemy(float time);
    const std::shared_ptr<const AIConfig>& Config() const { return config; }
    bool SpecialFlag() const { return specialFlag; }
    void SetSpecialFlag(bool flag) { specialFlag = flag; }  // the debug key only
    bool IsPaused() const { return isPaused; }
    bool IsActing() const { return currentSequence.IsSet(); }
    const Ref<ShpereFist>& CurrentFist() const { return currentFist; }

  protected:
    void WhenCreated() override;
    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void WhenInactive() override;

  private:
    Sequence StartUp();
    Sequence Punch();
    Sequence Stun();
    Sequence MoveToEnemy(float time);
    void OnHitTaken(Body& hitBody, int32_t dmg, Vec3 screenPoint);
    void Steer();
    void ChooseAction();
    void SelectPunch();
    void SpawnParticles();
    void UnPause() { isPaused = false; }
    ISpecialAttack* SpecialAttack() const;
    const AIConfig& Cfg() const;

    NodeRef enemyTransform;
    Ref<Body> body;
    Ref<ShpereFist> rightHand;
    NodeRef rightHandPoint;
    Ref<ShpereFist> leftHand;
    NodeRef leftHandPoint;
    float maxDistanceFromPlayer = 0.0f;
    float minDistanceFromPlayer = 0.0f;
    std::shared_ptr<const AIConfig> config;
    TemplateRef starsTemplate;
    TemplateRef sparksTemplate;
    Ref<Skin> skin;
    float targerForceCharge = 0.0f;
    Ref<ShpereFist> currentFist;
    SequenceHandle currentSequence;
    float movingSpeedX = 0.0f;
    float movingSpeedZ = 0.0f;
    Ref<Component> specialAttack;
    bool isPaused = false;
    bool specialFlag = false;
    Connection hitConnection;
};

}  // namespace ff
