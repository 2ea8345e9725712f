#include "flow/WinWindow.hpp"

#include <string>

#include "common/ProgressKeys.hpp"
#include "flow/RunningNumbers.hpp"
#include "platform/animation/AnimationDriver.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void WinWindow::Describe(TypeBuilder<WinWindow>& type) {
    type.Field("winLabel", &WinWindow::winLabel);
    type.Field("dmgLabel", &WinWindow::dmgLabel);
    type.Field("totalLabel", &WinWindow::totalLabel);
    type.Field("winValue", &WinWindow::winValue);
    type.Field("dmgValue", &WinWindow::dmgValue);
    type.Field("totalValue", &WinWindow::totalValue);
    type.Field("allCoins", &WinWindow::allCoins);
    type.Field("buttontotalLabelNextLevel", &WinWindow::buttontotalLabelNextLevel);
    type.Field("winTitle", &WinWindow::winTitle);
    type.Field("loseTitle", &WinWindow::loseTitle);
    type.Field("winColor", &WinWindow::winColor);
    type.Field("loseColor", &WinWindow::loseColor);
    type.ReadOnly("totalScore", &WinWindow::TotalScore);
    type.ReadOnly("money", &WinWindow::Money);
    type.Operation("ShowWindow", &WinWindow::ShowWindow);
    type.Operation("CollectScore", &WinWindow::CollectScore);
    type.Operation("WaitBeforeNextLevelStarted", &WinWindow::WaitBeforeNextLevelStarted);
}
FF_REGISTER_COMPONENT(WinWindow)

void WinWindow::ShowWindow(bool isWin, int32_t winScore, int32_t dmgScore, int32_t timeScore) {
    GetObject().SetActive(true);
    if (winTitle) winTitle->SetActive(isWin);
    if (loseTitle) loseTitle->SetActive(!isWin);
    if (auto* image = GetObject().GetComponent<ImageWidget>()) image->color = isWin ? winColor : loseColor;
    const int32_t bonus = isWin ? timeScore : 0;  // a loss never pays for the time left
    StartSequence(Show(winScore, dmgScore, bonus));
    totalScore = winScore + dmgScore + bonus;
    money = GetWorld().GetStore().GetInt(ProgressKeys::Money);
    if (allCoins) allCoins->text = std::to_string(money);
}

void WinWindow::PlayOn(const TextLabel* label, const char* state) {
    if (!label) return;
    if (auto* driver = label->GetObject().GetComponent<AnimationDriver>()) driver->Play(state);
}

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
    co_await WaitRealSeconds(delay);
    if (totalLabel) totalLabel->Play("ShowText");
    co_await WaitRealSeconds(delay);
    if (totalValue) totalValue->text = std::to_string(winScore + dmgScore + bonus);
    PlayOn(totalValue.Get(), "BumpText");
    if (buttontotalLabelNextLevel) buttontotalLabelNextLevel->SetActive(true);
}

void WinWindow::CollectScore() {
    if (totalValue)
        if (auto* numbers = totalValue->GetObject().GetComponent<RunningNumbers>()) numbers->SetNumbers(0);
    if (allCoins)
        if (auto* numbers = allCoins->GetObject().GetComponent<RunningNumbers>())
            numbers->SetNumbers(totalScore + money);
    StartSequence(WaitBeforeNextLevelStarted());
    if (buttontotalLabelNextLevel) buttontotalLabelNextLevel->SetActive(false);
    GetWorld().GetStore().SetInt(ProgressKeys::Money, totalScore + money);
}

Sequence WinWindow::WaitBeforeNextLevelStarted() {
    co_await WaitRealSeconds(1.5f);
    // Switching itself off ends this routine after the current step, so the load still follows.
    GetObject().SetActive(false);
    GetWorld().LoadScene("SceneManager");
}

}  // namespace ff
