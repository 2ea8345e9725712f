#pragma once
// What a refused tap in the shop feels like: the tapped button shakes, its
// price and the money label flash `flashColor`, and the sound on this object
// plays. The shop is on the start screen, where the game stands still, so
// all of it runs in real time.

#include <cstdint>

#include "economy/ShopEvent.hpp"
#include "economy/UpradableValue.hpp"
#include "platform/core/Rgba.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class AudioChannel;
class ShopView;
class TextLabel;
class UiRect;

class ShopFeedback : public Component {
  public:
    static void Describe(TypeBuilder<ShopFeedback>& type);

    Ref<ShopView> shopView;  // finds the buy buttons and their prices
    Ref<TextLabel> moneyLabel;
    Rgba flashColor{1.0f, 0.35f, 0.3f, 1.0f};
    float shakeTime = 0.35f;   // real seconds
    float shakeWidth = 18.0f;  // canvas units either side

    int32_t RefusalCount() const { return refusals; }

  protected:
    void BeforeFirstFrame() override;

  private:
    void OnUpgrade(UpradableValue value, ShopEvent outcome);
    // Ends a shake that runs; the button and the labels go back as they were.
    void Settle();
    void Restore();
    Sequence Refuse();

    Connection upgradeConnection;
    Ref<AudioChannel> sound;
    int32_t refusals = 0;
    SequenceHandle refusing_;
    Ref<UiRect> button_;
    Vec2 buttonPosition_;
    Ref<TextLabel> price_;
    Rgba priceColor_;
    Rgba moneyColor_;
};

}  // namespace ff
