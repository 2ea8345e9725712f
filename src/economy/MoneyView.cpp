/*
 * Writes the stored money into a text label, once before the first frame and then on the shop's
 * signal. The signal's arguments go unused.
 */
#include "economy/MoneyView.hpp"

#include <string>

#include "common/ProgressKeys.hpp"
#include "economy/Shop.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void MoneyView::Describe(TypeBuilder<MoneyView>& type) {
    type.Field("textField", &MoneyView::textField);
    type.Operation("SetMoney", &MoneyView::SetMoney);
}
FF_REGISTER_COMPONENT(MoneyView)

void MoneyView::BeforeFirstFrame() {
    upgradeConnection = Shop::UpgradeHandler.Subscribe(GetWorld(), this, &MoneyView::UpdateMoney);
    // Replaces whatever textField held before; without a label on this object, SetMoney does
    // nothing.
    textField = GetObject().GetComponent<TextLabel>();
    SetMoney(GetWorld().GetStore().GetInt(ProgressKeys::Money));
}

void MoneyView::SetMoney(int32_t money) {
    if (textField) textField->text = "$ " + std::to_string(money);
}

// The shop stores the lowered money before it announces a success, so this read already gets the
// new amount.
void MoneyView::UpdateMoney(UpradableValue, ShopEvent) {
    SetMoney(GetWorld().GetStore().GetInt(ProgressKeys::Money));
}

}  // namespace ff
