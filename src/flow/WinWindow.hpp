#pragma once
// The result window of a round or a walking level. ShowWindow opens it with
// a win or a loss and reveals, 0.3 real seconds apart, the reward, the score,
// on a win the time bonus, and the total, then the collect button. Each step
// shows one row's value with the next row's caption, so the time bonus row
// adds no step: the button still comes 1.8 s after the show. Collecting pays
// the total into the stored money, runs the numbers and, 1.5 real seconds
// later, loads the loader scene. Every wait is in real time, so it all plays
// while the game is frozen.

#include <array>
#include <cstdint>

#include "platform/core/Rgba.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class AnimationDriver;
class TextLabel;

class WinWindow : public Component {
  public:
    static void Describe(TypeBuilder<WinWindow>& type);

    Signal<> WindowClosedHandler;  // offered to listeners; the window never raises it
    static constexpr float delay = 0.3f;

    Ref<AnimationDriver> winLabel;
    Ref<AnimationDriver> dmgLabel;
    Ref<AnimationDriver> totalLabel;
    Ref<AnimationDriver> timeLabel;  // the time bonus row's caption; the row shows on a win only
    Ref<TextLabel> winValue;         // "$ " and the reward
    Ref<TextLabel> dmgValue;         // "$ " and the damage score
    Ref<TextLabel> timeValue;        // "$ " and the time bonus
    Ref<TextLabel> totalValue;       // the bare total: its RunningNumbers reads it back
    Ref<TextLabel> allCoins;         // the bare money, likewise
    Ref<SceneObject> buttontotalLabelNextLevel;
    Ref<SceneObject> winTitle;
    Ref<SceneObject> loseTitle;
    Rgba winColor;
    Rgba loseColor;
    bool showTimeBonus = true;  // off where no clock runs (walking levels)

    void ShowWindow(bool isWin, int32_t winScore, int32_t dmgScore, int32_t timeScore);
    void CollectScore();
    Sequence WaitBeforeNextLevelStarted();

    int32_t TotalScore() const { return totalScore; }
    int32_t Money() const { return money; }

  private:
    Sequence Show(int32_t winScore, int32_t dmgScore, int32_t bonus);
    static int32_t Total(int32_t winScore, int32_t dmgScore, int32_t bonus);
    static void PlayOn(const TextLabel* label, const char* state);
    void ShowTimeRow(bool shown);

    void PlaceRows(bool timeRowShown);

    bool timeRowShown_ = false;
    bool rowsMeasured_ = false;
    std::array<float, 4> rowY_{};  // the reward and score rows' places as laid out with the time row
    float rowShift_ = 0.0f;        // half a row: without the time row the rows above close the gap

    int32_t totalScore = 0;
    int32_t money = 0;
};

}  // namespace ff
