#pragma once
// Removes a spawned effect (a hit burst) once it has played: its object is
// destroyed `seconds` of scaled time after it was created.

#include "platform/scene/Component.hpp"

namespace ff {

class BurstLifetime : public Component {
  public:
    static void Describe(TypeBuilder<BurstLifetime>& type);

    float seconds = 1.0f;

  protected:
    void WhenCreated() override;
};

}  // namespace ff
