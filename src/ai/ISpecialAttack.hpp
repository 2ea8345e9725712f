#pragma once
// An opponent's special attack. StartAttack begins it and returns; the attack
// runs on and, when it ends, runs the callback — never before StartAttack has
// returned. StopAttack ends it at once, puts the opponent back in order and
// runs the callback (running it more than once is harmless).

#include <functional>

namespace ff {

class ISpecialAttack {
  public:
    virtual ~ISpecialAttack() = default;
    virtual void StartAttack(std::function<void()> callback) = 0;
    virtual void StopAttack() = 0;
};

}  // namespace ff
