#pragma once
// A coin: collecting it announces its value (the score view adds it, the
// coin tally counts it) and removes it.

#include <cstdint>

#include "economy/ICollectable.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class Coin : public Component, public ICollectable {
  public:
    static void Describe(TypeBuilder<Coin>& type);

    static inline Signal<int32_t> PickCoinHandler;  // shared by every coin: the coin's value

    int32_t value = 0;

    void Collect(SceneObject& obj) override;
};

}  // namespace ff
