#pragma once
// FlyingTextManager: a number flies up from every point where a fist strikes
// the player or an enemy it listens to, and a stun text pops up where a
// fighter is knocked out. Colours follow who was hurt.

#include "common/IInitializable.hpp"
#include "platform/core/Rgba.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Template.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class Body;

class FlyingTextManager : public Component, public IInitializable {
  public:
    static void Describe(TypeBuilder<FlyingTextManager>& type);
    void Init(Body* obj);
    void Initialize(SceneObject& obj) override;

  protected:
    void BeforeFirstFrame() override;

  private:
    void OnHitTaken(Body& body, int32_t dmg, Vec3 pos);
    void OnPlayerStunned(Vec3 pos);
    void OnEnemyStunned(Vec3 pos);
    SceneObject* SpawnText(const TemplateRef& pattern, Vec3 pos);

    Ref<Body> player;
    Ref<Body> enemy;
    TemplateRef hitTextTemplate;
    TemplateRef stunTextTemplate;
    Rgba enemyHitColor;
    Rgba enemyPlayerColor;
    Connection playerHitConnection;
    Connection playerStunConnection;
    ConnectionList enemyConnections;  // every enemy handed over keeps its texts
};

}  // namespace ff
