#include "economy/ShopView.hpp"

#include <algorithm>
#include <string>

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void ShopView::Describe(TypeBuilder<ShopView>& type) {
    type.Field("levelsTextFields", &ShopView::levelsTextFields);
    type.Field("pricesTextFields", &ShopView::pricesTextFields);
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

TextLabel* LabelAt(const std::vector<Ref<TextLabel>>& labels, size_t i) {
    return i < labels.size() ? labels[i].Get() : nullptr;
}

ButtonWidget* ButtonOf(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->Parent())
        if (auto* button = o->GetComponent<ButtonWidget>()) return button;
    return nullptr;
}

}  // namespace

void ShopView::UpdateValues() {
    static const std::vector<int32_t> noPrices;
    const PriceMap& table = PriceTable();
    for (const auto& [name, value] : EnumNames<UpradableValue>::values) {
        const auto i = static_cast<size_t>(value);
        const int32_t level = std::max(0, GetWorld().GetStore().GetInt(name));
        const auto it = table.find(value);
        const std::vector<int32_t>& list = it != table.end() ? it->second : noPrices;
        if (TextLabel* price = LabelAt(pricesTextFields, i)) {
            if (static_cast<size_t>(level) < list.size()) {
                price->text = "$ " + std::to_string(list[static_cast<size_t>(level)]);
            } else {
                price->text = "Max";
                if (ButtonWidget* button = ButtonOf(price->GetObject())) button->interactive = false;
            }
        }
        if (TextLabel* levelLabel = LabelAt(levelsTextFields, i))
            levelLabel->text =
                "LVL " + std::to_string(int64_t{level} + 1);  // a damaged store may hold the largest int
    }
}

}  // namespace ff
