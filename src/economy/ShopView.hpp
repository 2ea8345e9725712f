#pragma once
// The shop's labels: per value (by its number) a level label, "LVL " and the
// level counted from 1, and a price label on its buy button, "$ " and the
// next step's price, or "Max" once every step is bought, which also makes
// that button non-interactive for good. Levels are read from the store.
// A step the stored money does not reach looks it: its price turns
// `unaffordableColor` and its button dims to `unaffordableTint`, yet stays
// tappable, so a refused tap still reaches the shop (and its feedback).

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/UpradableValue.hpp"
#include "platform/core/Rgba.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class ButtonWidget;
class TextLabel;

class ShopView : public Component {
  public:
    static void Describe(TypeBuilder<ShopView>& type);

    std::vector<Ref<TextLabel>> levelsTextFields;      // one per value, by its number
    std::vector<Ref<TextLabel>> pricesTextFields;      // likewise; each on or under its buy button
    Rgba priceColor = Rgba::White();                   // a price the money reaches
    Rgba unaffordableColor{1.0f, 0.62f, 0.56f, 1.0f};  // one it does not
    Rgba unaffordableTint{0.5f, 0.5f, 0.55f, 0.55f};

    void UpdateValues();
    // The button that buys the value (on or above its price label), if any.
    ButtonWidget* BuyButton(UpradableValue value) const;
    void SetPrices(std::shared_ptr<const PriceMap> newPrices) { prices = std::move(newPrices); }

  private:
    const PriceMap& PriceTable() const;

    std::shared_ptr<const PriceMap> prices;  // the shop's own map
};

}  // namespace ff
