#pragma once
// A coin: collecting it announces its value (the score view adds it, the
// coin tally counts it) and removes it.

#include <cstdint>

#include "economy/ICollectable.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/WorldSignal.hpp"

namespace ff {

class Coin : public Component, public ICollectable {
  public:
    static void Describe(TypeBuilder<Coin>& type);

    static inline WorldSignal<int32_t> PickCoinHandler;  // shared by the coins of a world: the coin's value

    int32_t value = 0;

    void Collect(SceneObject& obj) override;
};

}  // namespace ff
