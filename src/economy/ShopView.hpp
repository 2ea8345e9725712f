#pragma once
// The shop's labels: per value (by its number) a level label, "LVL " and the
// level counted from 1, and a price label on its buy button, "$ " and the
// next step's price, or "Max" once every step is bought, which also makes
// that button non-interactive for good. Levels are read from the store.

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/UpradableValue.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class TextLabel;

class ShopView : public Component {
  public:
    static void Describe(TypeBuilder<ShopView>& type);

    std::vector<Ref<TextLabel>> levelsTextFields;  // one per value, by its number
    std::vector<Ref<TextLabel>> pricesTextFields;  // likewise; each on or under its buy button

    void UpdateValues();
    void SetPrices(std::shared_ptr<const PriceMap> newPrices) { prices = std::move(newPrices); }

  private:
    const PriceMap& PriceTable() const;

    std::shared_ptr<const PriceMap> prices;  // the shop's own map
};

}  // namespace ff
