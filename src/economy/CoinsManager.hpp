#pragma once
// The coin tally of a walking level: counts the coins picked in the level
// (one per coin, whatever its value), forgets them when the level is lost
// and adds them to the saved total "Coins" when it is won. It listens to
// Coin.PickCoinHandler and to a level's start, loss and win (LevelEvents).
// A multiplier (the first one picked in a level) only feeds MultipliedCoins,
// never the saved total.

#include <cstdint>

#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class TextLabel;

class CoinsManager : public Component {
  public:
    static void Describe(TypeBuilder<CoinsManager>& type);

    Ref<TextLabel> coinsLevelText;
    Ref<TextLabel> coinsAllText;
    Ref<TextLabel> rewardText;           // kept for the scene; never written
    Ref<TextLabel> multiplierText;       // likewise
    Ref<TextLabel> multipliedCoinsText;  // likewise

    int32_t AllCoins() const { return allCoins; }
    int32_t CoinsOnLevel() const { return coinsOnLevel; }
    float Multiplier() const { return multiplier; }
    // multiplier × coinsOnLevel, truncated toward zero.
    int32_t MultipliedCoins() const;

  protected:
    void BeforeFirstFrame() override;

  private:
    void OnMultiplierPicked(float value);
    void OnLevelStarted(Node& node);
    void OnLevelFailed();
    void OnLevelFinished();
    void OnCoinCollected(int32_t value);

    int32_t allCoins = 0;
    int32_t coinsOnLevel = 0;
    bool isMultiplied = false;
    float multiplier = 0.0f;
    Connection coinConnection;
    Connection levelStartedConnection;
    Connection levelFailedConnection;
    Connection levelFinishedConnection;
};

}  // namespace ff
