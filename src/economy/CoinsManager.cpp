/*
 * Keeps the level's coins apart from the saved total and adds them to it only on a win.
 * BeforeFirstFrame loads the total and subscribes to the coin and level signals, whose handlers do
 * the counting, resetting and saving.
 */
#include "economy/CoinsManager.hpp"

#include <string>

#include "common/LevelEvents.hpp"
#include "common/ProgressKeys.hpp"
#include "economy/Coin.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void CoinsManager::Describe(TypeBuilder<CoinsManager>& type) {
    type.Field("coinsLevelText", &CoinsManager::coinsLevelText);
    type.Field("coinsAllText", &CoinsManager::coinsAllText);
    type.Field("rewardText", &CoinsManager::rewardText);
    type.Field("multiplierText", &CoinsManager::multiplierText);
    type.Field("multipliedCoinsText", &CoinsManager::multipliedCoinsText);
    type.Field("allCoins", &CoinsManager::allCoins);
    type.Field("coinsOnLevel", &CoinsManager::coinsOnLevel);
    type.Field("isMultiplied", &CoinsManager::isMultiplied);
    type.Field("multiplier", &CoinsManager::multiplier);
    type.ReadOnly("MultipliedCoins", &CoinsManager::MultipliedCoins);
    // No pickup of the game gives a multiplier; a scene may still bind one.
    type.Operation("OnMultiplierPicked", &CoinsManager::OnMultiplierPicked);
}
FF_REGISTER_COMPONENT(CoinsManager)

int32_t CoinsManager::MultipliedCoins() const {
    // With multiplier 1.5 and 5 coins, 7.5 becomes 7. After a loss or a win it gives 0, as
    // coinsOnLevel has been cleared.
    return static_cast<int32_t>(multiplier * static_cast<float>(coinsOnLevel));
}

void CoinsManager::BeforeFirstFrame() {
    // The total is read from the store once; later wins write this copy back, replacing whatever
    // the key holds by then.
    allCoins = GetWorld().GetStore().GetInt(ProgressKeys::Coins);
    isMultiplied = false;
    coinConnection = Coin::PickCoinHandler.Subscribe(GetWorld(), this, &CoinsManager::OnCoinCollected);
    levelStartedConnection =
        LevelEvents::LevelStartedHandler.Subscribe(GetWorld(), this, &CoinsManager::OnLevelStarted);
    levelFailedConnection =
        LevelEvents::LevelFailedHandler.Subscribe(GetWorld(), this, &CoinsManager::OnLevelFailed);
    levelFinishedConnection =
        LevelEvents::LevelFinishedHandler.Subscribe(GetWorld(), this, &CoinsManager::OnLevelFinished);
}

void CoinsManager::OnMultiplierPicked(float value) {
    if (isMultiplied) return;  // the first multiplier of a level wins
    multiplier = value;
    isMultiplied = true;
}

void CoinsManager::OnLevelStarted(Node&) {
    // Lets the new level accept a multiplier of its own.
    isMultiplied = false;
    coinsOnLevel = 0;
    if (coinsLevelText) coinsLevelText->text = "0";
    if (coinsAllText) coinsAllText->text = std::to_string(allCoins);
}

void CoinsManager::OnLevelFailed() {
    // The label is left alone, so it shows the lost level's count until the next start.
    coinsOnLevel = 0;
}

void CoinsManager::OnLevelFinished() {
    allCoins += coinsOnLevel;
    if (coinsAllText) coinsAllText->text = std::to_string(allCoins);
    GetWorld().GetStore().SetInt(ProgressKeys::Coins, allCoins);
    // Cleared once added, so a repeated finish cannot add the same coins twice.
    coinsOnLevel = 0;
}

void CoinsManager::OnCoinCollected(int32_t) {
    coinsOnLevel += 1;
    if (coinsLevelText) coinsLevelText->text = std::to_string(coinsOnLevel);
}

}  // namespace ff
