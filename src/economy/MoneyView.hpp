#pragma once
// The money label: "$ " and the stored money, shown before the first frame
// and again after every purchase attempt in the shop, whatever its outcome.
// The amount always comes from the store.

#include <cstdint>

#include "economy/ShopEvent.hpp"
#include "economy/UpradableValue.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class TextLabel;

class MoneyView : public Component {
  public:
    static void Describe(TypeBuilder<MoneyView>& type);

    void SetMoney(int32_t money);

  protected:
    void BeforeFirstFrame() override;

  private:
    void UpdateMoney(UpradableValue value, ShopEvent outcome);

    Ref<TextLabel> textField;  // the label on its own object
    Connection upgradeConnection;
};

}  // namespace ff
