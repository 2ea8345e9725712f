/*
 * Redraws the shop's labels and buttons from the price map and the progress store. UpdateValues
 * goes through the upgradable values, using a value's name as its store key and its number as the
 * index into both label lists; the buy button is found by climbing from the price label. The map
 * has to be set before the first refresh, or the values look as if they had no steps left.
 */
#include "economy/ShopView.hpp"

#include <algorithm>
#include <string>

#include "common/ProgressKeys.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void ShopView::Describe(TypeBuilder<ShopView>& type) {
    type.Field("levelsTextFields", &ShopView::levelsTextFields);
    type.Field("pricesTextFields", &ShopView::pricesTextFields);
    type.Field("priceColor", &ShopView::priceColor);
    type.Field("unaffordableColor", &ShopView::unaffordableColor);
    type.Field("unaffordableTint", &ShopView::unaffordableTint);
    type.ReadOnly("prices", &ShopView::PriceTable);
    type.Operation("UpdateValues", &ShopView::UpdateValues);
    type.Operation("SetPrices", &ShopView::SetPrices);
}
FF_REGISTER_COMPONENT(ShopView)

const PriceMap& ShopView::PriceTable() const {
    static const PriceMap none;
    return prices ? *prices : none;
}

namespace {

// An index past the end gives null, so a list that is too short leaves those labels out of the
// refresh.
TextLabel* LabelAt(const std::vector<Ref<TextLabel>>& labels, size_t i) {
    return i < labels.size() ? labels[i].Get() : nullptr;
}

// Starts at the object itself and climbs through its parents; the nearest button wins.
ButtonWidget* ButtonOf(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->Parent())
        if (auto* button = o->GetComponent<ButtonWidget>()) return button;
    return nullptr;
}

}  // namespace

ButtonWidget* ShopView::BuyButton(UpradableValue value) const {
    TextLabel* price = LabelAt(pricesTextFields, static_cast<size_t>(value));
    return price ? ButtonOf(price->GetObject()) : nullptr;
}

void ShopView::UpdateValues() {
    static const std::vector<int32_t> noPrices;
    const PriceMap& table = PriceTable();
    const int32_t money = GetWorld().GetStore().GetInt(ProgressKeys::Money);
    for (const auto& [name, value] : EnumNames<UpradableValue>::values) {
        const auto i = static_cast<size_t>(value);
        // The same floor at zero as in the shop's purchase, so the price shown is the price
        // charged.
        const int32_t level = std::max(0, GetWorld().GetStore().GetInt(name));
        const auto it = table.find(value);
        const std::vector<int32_t>& list = it != table.end() ? it->second : noPrices;
        if (TextLabel* price = LabelAt(pricesTextFields, i)) {
            ButtonWidget* button = ButtonOf(price->GetObject());
            // With three prices, levels 0 to 2 show the entry at that index and level 3 shows
            // "Max". The level label is one higher, so level 0 reads "LVL 1".
            if (static_cast<size_t>(level) < list.size()) {
                const int32_t cost = list[static_cast<size_t>(level)];
                price->text = "$ " + std::to_string(cost);
                const bool affordable = money >= cost;
                price->color = affordable ? priceColor : unaffordableColor;
                if (button) button->normalTint = affordable ? Rgba::White() : unaffordableTint;
            } else {
                price->text = "Max";
                // The label may still carry the unaffordable colour from an earlier refresh.
                price->color = priceColor;
                if (button) button->interactive = false;
            }
        }
        if (TextLabel* levelLabel = LabelAt(levelsTextFields, i))
            levelLabel->text =
                "LVL " + std::to_string(int64_t{level} + 1);  // a damaged store may hold the largest int
    }
}

}  // namespace ff
