#pragma once
// The prototype's scripted opponent: answers each ended move of the fighter
// on its object with the punch its reaction table names, and throws the
// first reaction's punch after standing idle for idleTime seconds.
// Entry 0 of `reactions` is the opening and idle reaction; the last entry
// answers with entry 0's punch.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"
#include "prototype/FighterPunch.hpp"
#include "prototype/FighterReactions.hpp"

namespace ff {

class Fighter;

class AIFighter : public Component {
  public:
    static void Describe(TypeBuilder<AIFighter>& type);

    std::vector<FighterReactions> reactions;
    std::vector<FighterPunch> fighterPunches;

    bool IsIdle() const { return isIdle; }
    float IdleTimeCounted() const { return time; }

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    Sequence StartUp();
    void OnFighterAnimationEnded(const std::string& stateName);
    void NextPunch(std::string_view name);
    void OpeningPunch();

    Ref<Fighter> fighter;
    bool isIdle = false;
    float idleTime = 0.5f;
    float time = 0.0f;
    Connection animationEndConnection;
};

}  // namespace ff
