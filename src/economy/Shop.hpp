#pragma once
// The shop: spends the stored money on the player's three upgradable values.
// Each buy button calls Upgrade with its value's number. A purchase lowers
// "Money" by the price of the next step, raises the value's stored level by
// one and announces the outcome on UpgradeHandler (once per attempt, also
// for a refusal); the view is refreshed after a purchase only. The stored
// money is read again before every attempt, so money earned since the shop
// opened is never overwritten by an older copy.

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/ShopEvent.hpp"
#include "economy/UpradableValue.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/WorldSignal.hpp"

namespace ff {

class ShopView;

class Shop : public Component {
  public:
    static void Describe(TypeBuilder<Shop>& type);

    static inline WorldSignal<UpradableValue, ShopEvent> UpgradeHandler;  // shared by the shops of a world

    std::vector<int32_t> healthPrice;
    std::vector<int32_t> speedPrice;
    std::vector<int32_t> forcePrice;
    Ref<ShopView> shopView;

    // A number that is no member logs one error line and does nothing else.
    void Upgrade(int32_t upradableValue);

    // The price lists by value, built before the first frame and shared with the view.
    const std::shared_ptr<const PriceMap>& Prices() const { return prices; }
    int32_t Money() const { return money; }
    int32_t CurVariable() const { return curVariable; }

  protected:
    void WhenActive() override;
    void BeforeFirstFrame() override;

  private:
    void Upgrade(UpradableValue value);
    const std::vector<int32_t>& PriceList(UpradableValue value) const;
    const PriceMap& PriceTable() const;

    std::vector<int32_t> currentPriceList;
    int32_t curVariable = 0;
    int32_t money = 0;
    std::shared_ptr<const PriceMap> prices;
};

}  // namespace ff
