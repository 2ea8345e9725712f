/*
 * Works in two phases. ShowWindow sets up titles, colour and rows, starts the timed reveal and
 * keeps totalScore and money; CollectScore adds those two, stores the sum and starts the sequence
 * that leaves the scene, so it relies on ShowWindow having run. The reveal computes its total from
 * its own arguments with the same Total function, so the amount shown is the amount paid. Widgets
 * that are not set are skipped.
 */
#include "flow/WinWindow.hpp"

#include <string>

#include "common/ProgressKeys.hpp"
#include "flow/RunningNumbers.hpp"
#include "platform/animation/AnimationDriver.hpp"
#include "platform/core/Saturating.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void WinWindow::Describe(TypeBuilder<WinWindow>& type) {
    type.Field("winLabel", &WinWindow::winLabel);
    type.Field("dmgLabel", &WinWindow::dmgLabel);
    type.Field("totalLabel", &WinWindow::totalLabel);
    type.Field("timeLabel", &WinWindow::timeLabel);
    type.Field("winValue", &WinWindow::winValue);
    type.Field("dmgValue", &WinWindow::dmgValue);
    type.Field("timeValue", &WinWindow::timeValue);
    type.Field("totalValue", &WinWindow::totalValue);
    type.Field("allCoins", &WinWindow::allCoins);
    type.Field("buttontotalLabelNextLevel", &WinWindow::buttontotalLabelNextLevel);
    type.Field("winTitle", &WinWindow::winTitle);
    type.Field("loseTitle", &WinWindow::loseTitle);
    type.Field("winColor", &WinWindow::winColor);
    type.Field("loseColor", &WinWindow::loseColor);
    type.Field("showTimeBonus", &WinWindow::showTimeBonus);
    type.ReadOnly("totalScore", &WinWindow::TotalScore);
    type.ReadOnly("money", &WinWindow::Money);
    type.Operation("ShowWindow", &WinWindow::ShowWindow);
    type.Operation("CollectScore", &WinWindow::CollectScore);
    type.Operation("WaitBeforeNextLevelStarted", &WinWindow::WaitBeforeNextLevelStarted);
}
FF_REGISTER_COMPONENT(WinWindow)

void WinWindow::ShowWindow(bool isWin, int32_t winScore, int32_t dmgScore, int32_t timeScore) {
    // The object is switched on before any sequence starts, because switching it off is what ends
    // its sequences.
    GetObject().SetActive(true);
    if (winTitle) winTitle->SetActive(isWin);
    if (loseTitle) loseTitle->SetActive(!isWin);
    if (auto* image = GetObject().GetComponent<ImageWidget>()) image->color = isWin ? winColor : loseColor;
    const int32_t bonus = isWin ? timeScore : 0;  // a loss never pays for the time left
    // Must come before Show starts, which reads timeRowShown_ to decide whether to touch the time
    // row.
    ShowTimeRow(isWin && showTimeBonus);
    StartSequence(Show(winScore, dmgScore, bonus));
    totalScore = Total(winScore, dmgScore, bonus);
    // Read before anything is paid, so the coin label opens with the old balance and CollectScore
    // adds to it.
    money = GetWorld().GetStore().GetInt(ProgressKeys::Money);
    if (allCoins) allCoins->text = std::to_string(money);
}

int32_t WinWindow::Total(int32_t winScore, int32_t dmgScore, int32_t bonus) {
    // Each addition stops at the int32_t limit: 2147483000 plus 1000 gives 2147483647 and does not
    // wrap to a negative total.
    return SaturatingAdd(SaturatingAdd(winScore, dmgScore), bonus);
}

void WinWindow::PlayOn(const TextLabel* label, const char* state) {
    if (!label) return;
    if (auto* driver = label->GetObject().GetComponent<AnimationDriver>()) driver->Play(state);
}

namespace {
UiRect* RectOf(const Component* component) {
    return component ? component->GetObject().GetComponent<UiRect>() : nullptr;
}
}  // namespace

void WinWindow::PlaceRows(bool timeRowShown) {
    // Caption and value alternate, so index 2 is the score caption, the row that the shift is
    // measured from.
    const std::array<UiRect*, 4> rows = {RectOf(winLabel.Get()), RectOf(winValue.Get()),
                                         RectOf(dmgLabel.Get()), RectOf(dmgValue.Get())};
    // Measured on the first call only, before anything has moved; measuring again on a later show
    // could take shifted places for the original ones.
    if (!rowsMeasured_) {
        rowsMeasured_ = true;
        for (size_t i = 0; i < rows.size(); ++i)
            rowY_[i] = rows[i] ? rows[i]->position.y : 0.0f;
        const UiRect* timeRow = RectOf(timeLabel.Get());
        // With the score caption at y 100 and the time caption at y 40 the shift is 30, so without
        // the time row the score caption sits at 70. If either rect is missing the shift stays 0
        // and the rows keep their places.
        if (timeRow && rows[2]) rowShift_ = (rowY_[2] - timeRow->position.y) / 2;
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->position.y = rowY_[i] - (timeRowShown ? 0.0f : rowShift_);
}

void WinWindow::ShowTimeRow(bool shown) {
    timeRowShown_ = shown;
    PlaceRows(shown);
    if (timeLabel) timeLabel->GetObject().SetActive(shown);
    if (timeValue) {
        timeValue->GetObject().SetActive(shown);
        timeValue->text.clear();  // until the reveal reaches it
    }
}

// The amounts are taken by value because the routine goes on after ShowWindow has returned. On a
// loss the bonus is already 0, so the total needs no case of its own.
Sequence WinWindow::Show(int32_t winScore, int32_t dmgScore, int32_t bonus) {
    co_await WaitRealSeconds(delay);
    if (winLabel) winLabel->Play("ShowText");
    co_await WaitRealSeconds(delay);
    if (winValue) winValue->text = "$ " + std::to_string(winScore);
    PlayOn(winValue.Get(), "BumpText");
    co_await WaitRealSeconds(delay);
    if (dmgLabel) dmgLabel->Play("ShowText");
    co_await WaitRealSeconds(delay);
    if (dmgValue) dmgValue->text = "$ " + std::to_string(dmgScore);
    PlayOn(dmgValue.Get(), "BumpText");
    if (timeRowShown_ && timeLabel) timeLabel->Play("ShowText");
    co_await WaitRealSeconds(delay);
    if (timeRowShown_ && timeValue) {
        timeValue->text = "$ " + std::to_string(bonus);
        PlayOn(timeValue.Get(), "BumpText");
    }
    if (totalLabel) totalLabel->Play("ShowText");
    co_await WaitRealSeconds(delay);
    if (totalValue) totalValue->text = std::to_string(Total(winScore, dmgScore, bonus));
    PlayOn(totalValue.Get(), "BumpText");
    if (buttontotalLabelNextLevel) buttontotalLabelNextLevel->SetActive(true);
}

void WinWindow::CollectScore() {
    // Money near the limit stays at the limit rather than wrapping into a debt.
    const int32_t collected = SaturatingAdd(money, totalScore);
    // The total is sent to zero and the coin label to the new balance. Both are display only: the
    // payment below happens even if the labels or their RunningNumbers are missing.
    if (totalValue)
        if (auto* numbers = totalValue->GetObject().GetComponent<RunningNumbers>()) numbers->SetNumbers(0);
    if (allCoins)
        if (auto* numbers = allCoins->GetObject().GetComponent<RunningNumbers>())
            numbers->SetNumbers(collected);
    StartSequence(WaitBeforeNextLevelStarted());
    // Hidden at once, so the button cannot be pressed again during the wait before the scene
    // loads.
    if (buttontotalLabelNextLevel) buttontotalLabelNextLevel->SetActive(false);
    // The sum starts from the money read in ShowWindow, so a repeated call stores the same amount
    // and does not pay twice.
    GetWorld().GetStore().SetInt(ProgressKeys::Money, collected);
}

Sequence WinWindow::WaitBeforeNextLevelStarted() {
    co_await WaitRealSeconds(1.5f);
    // Switching itself off ends this routine after the current step, so the load still follows.
    GetObject().SetActive(false);
    GetWorld().LoadScene("SceneManager");
}

}  // namespace ff
