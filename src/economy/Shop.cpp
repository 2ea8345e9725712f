/*
 * Sells upgrade steps against the progress store, where a value's level is the number of steps
 * bought and so the index of the next price. BeforeFirstFrame packs the three price fields into
 * one map and shares it with the view. An attempt reads money and level afresh, checks for the
 * last step, then for the money, writes both numbers back and raises the outcome. Subscribers read
 * the store themselves, so it has to be written before the signal goes out.
 */
#include "economy/Shop.hpp"

#include <algorithm>
#include <string>

#include "common/ProgressKeys.hpp"
#include "economy/ShopView.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

// The player fighter reads the same keys under their own names.
static_assert(NameOf(UpradableValue::HealthLevel) == ProgressKeys::HealthLevel);
static_assert(NameOf(UpradableValue::SpeedLevel) == ProgressKeys::SpeedLevel);
static_assert(NameOf(UpradableValue::ForceLevel) == ProgressKeys::ForceLevel);

void Shop::Describe(TypeBuilder<Shop>& type) {
    type.Field("healthPrice", &Shop::healthPrice);
    type.Field("speedPrice", &Shop::speedPrice);
    type.Field("forcePrice", &Shop::forcePrice);
    type.Field("shopView", &Shop::shopView);
    type.Field("currentPriceList", &Shop::currentPriceList);
    type.Field("curVariable", &Shop::curVariable);
    type.Field("money", &Shop::money);
    type.ReadOnly("prices", &Shop::PriceTable);
    // The cast picks the overload that takes a plain number; the bare name would be ambiguous.
    type.Operation("Upgrade", static_cast<void (Shop::*)(int32_t)>(&Shop::Upgrade));
}
FF_REGISTER_COMPONENT(Shop)

void Shop::WhenActive() {
    money = GetWorld().GetStore().GetInt(ProgressKeys::Money);
}

// The map holds copies of the lists, so a price field changed after this point no longer reaches
// the shop's attempts or the view.
void Shop::BeforeFirstFrame() {
    auto built = std::make_shared<PriceMap>();
    built->emplace(UpradableValue::HealthLevel, healthPrice);
    built->emplace(UpradableValue::SpeedLevel, speedPrice);
    built->emplace(UpradableValue::ForceLevel, forcePrice);
    prices = std::move(built);
    if (shopView) {
        // The prices have to arrive before the refresh: with no map the view finds no steps,
        // writes "Max" and switches the buy buttons off, and no later refresh switches them on
        // again.
        shopView->SetPrices(prices);
        shopView->UpdateValues();
    }
}

const PriceMap& Shop::PriceTable() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const PriceMap none;
    return prices ? *prices : none;
}

const std::vector<int32_t>& Shop::PriceList(UpradableValue value) const {
    if (prices)
        if (const auto it = prices->find(value); it != prices->end()) return it->second;
    // An attempt before the first frame: the same lists, straight from the fields.
    switch (value) {
        case UpradableValue::HealthLevel:
            return healthPrice;
        case UpradableValue::SpeedLevel:
            return speedPrice;
        case UpradableValue::ForceLevel:
            break;
    }
    return forcePrice;
}

void Shop::Upgrade(int32_t upradableValue) {
    if (!IsUpradableValue(upradableValue)) {
        GetLog().Error("Upgrade: " + std::to_string(upradableValue) + " is no upgradable value",
                       GetObject().name);
        return;
    }
    Upgrade(static_cast<UpradableValue>(upradableValue));
}

// With prices {10, 20, 30}, level 1 and 25 in money, the step costs 20, leaves 5 and stores level
// 2. At level 3 the list is used up and the outcome is MaxLevel.
void Shop::Upgrade(UpradableValue value) {
    ProgressStore& store = GetWorld().GetStore();
    const std::string name(NameOf(value));
    money = store.GetInt(ProgressKeys::Money);
    // A negative level (a damaged store) is taken as nothing bought.
    curVariable = std::max(0, store.GetInt(name));
    currentPriceList = PriceList(value);
    const auto level = static_cast<size_t>(curVariable);

    // Has to come before the money check, which indexes the list by level. An empty list counts as
    // fully bought, and a finished value reports MaxLevel even when the money is short.
    if (level >= currentPriceList.size()) {
        GetLog().Error(name + " cant be upgraded - Max Level ");
        if (UpgradeHandler.HasSubscribers(GetWorld()))
            UpgradeHandler.Raise(GetWorld(), value, ShopEvent::MaxLevel);
        return;
    }
    if (money < currentPriceList[level]) {
        GetLog().Error(name + " cant be upgraded - NO MONEY ");
        if (UpgradeHandler.HasSubscribers(GetWorld()))
            UpgradeHandler.Raise(GetWorld(), value, ShopEvent::NoMoney);
        return;
    }
    money -= currentPriceList[level];
    store.SetInt(ProgressKeys::Money, money);
    curVariable += 1;
    store.SetInt(name, curVariable);
    GetLog().Error(name + " was upgraded to " + std::to_string(curVariable) + " lvl");
    if (UpgradeHandler.HasSubscribers(GetWorld()))
        UpgradeHandler.Raise(GetWorld(), value, ShopEvent::Success);
    if (shopView) shopView->UpdateValues();
}

}  // namespace ff
