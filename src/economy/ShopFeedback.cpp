/*
 * Answers a refused purchase with a sound, a shake and a colour flash. OnUpgrade ends a shake
 * still running, notes the button, the price label and their resting looks in fields, and starts
 * Refuse, which animates from those fields frame by frame and restores them when it ends. As
 * successive runs share the fields, the old run has to end before the new looks are noted.
 */
#include "economy/ShopFeedback.hpp"

#include <cmath>

#include "economy/Shop.hpp"
#include "economy/ShopView.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/sequence/CleanUp.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

namespace {
// With a shakeTime of 0.35 this makes about five swings, 14 × 0.35 = 4.9.
constexpr float kShakesPerSecond = 14.0f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ShopFeedback::Describe(TypeBuilder<ShopFeedback>& type) {
    type.Field("shopView", &ShopFeedback::shopView);
    type.Field("moneyLabel", &ShopFeedback::moneyLabel);
    type.Field("flashColor", &ShopFeedback::flashColor);
    type.Field("shakeTime", &ShopFeedback::shakeTime);
    type.Field("shakeWidth", &ShopFeedback::shakeWidth);
    type.ReadOnly("refusals", &ShopFeedback::RefusalCount);
}
FF_REGISTER_COMPONENT(ShopFeedback)

void ShopFeedback::BeforeFirstFrame() {
    sound = GetObject().GetComponent<AudioChannel>();
    upgradeConnection = Shop::UpgradeHandler.Subscribe(GetWorld(), this, &ShopFeedback::OnUpgrade);
}

void ShopFeedback::OnUpgrade(UpradableValue value, ShopEvent outcome) {
    if (outcome == ShopEvent::Success) return;
    ++refusals;
    // Must come before the fields are cleared and read again. Otherwise a second tap in mid-shake
    // would note a shifted button and a flash colour as the resting state, and they would stay
    // that way.
    Settle();
    button_ = nullptr;
    price_ = nullptr;
    if (ButtonWidget* button = shopView ? shopView->BuyButton(value) : nullptr) {
        button_ = button->GetObject().GetComponent<UiRect>();
        if (button_) buttonPosition_ = button_->position;
        const auto i = static_cast<size_t>(value);
        if (i < shopView->pricesTextFields.size()) price_ = shopView->pricesTextFields[i];
    }
    if (price_) priceColor_ = price_->color;
    if (moneyLabel) moneyColor_ = moneyLabel->color;
    if (sound) sound->Play();
    refusing_ = StartSequence(Refuse());
}

void ShopFeedback::Settle() {
    if (IsSequenceRunning(refusing_)) StopSequence(refusing_);  // its clean-up puts things back
}

void ShopFeedback::Restore() {
    if (button_) button_->position = buttonPosition_;
    if (price_) price_->color = priceColor_;
    if (moneyLabel) moneyLabel->color = moneyColor_;
}

Sequence ShopFeedback::Refuse() {
    // Also when the shake is cut short (the shop switched off, a new refusal).
    const CleanUp restore([this] { Restore(); });
    // A shakeTime of zero or less skips the loop, so the division below never sees zero.
    for (float t = 0.0f; t < shakeTime; t += GetTime().RealFrameTime()) {
        // Halfway, at t = 0.175 of 0.35, left is 0.5: a shakeWidth of 18 then swings at most 9
        // units, and the colours are half back to normal.
        const float left = 1.0f - t / shakeTime;  // dies away
        if (button_) {
            const float swing = shakeWidth * left * std::sin(kTwoPi * kShakesPerSecond * t);
            // Set from the resting position, not added to the current one, so the swings do not
            // add up to a drift.
            button_->position = buttonPosition_ + Vec2{swing, 0.0f};
        }
        if (price_) price_->color = Lerp(flashColor, priceColor_, 1.0f - left);
        if (moneyLabel) moneyLabel->color = Lerp(flashColor, moneyColor_, 1.0f - left);
        co_await NextFrame();
    }
}

}  // namespace ff
