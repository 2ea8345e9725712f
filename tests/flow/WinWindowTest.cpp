/*
 * The result window is shown with a reward, a damage score and a time bonus, and then followed in
 * real time while the game is frozen. ShowWindow fixes the total at once, reveals the rows in
 * steps of 0.3 s and finally offers the collect button. Collecting stores the money, runs the two
 * number labels and then loads the loader scene. The last two tests drive RunningNumbers alone,
 * because its timing differs from what its deltaTime field suggests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/ProgressKeys.hpp"
#include "flow/RunningNumbers.hpp"
#include "flow/WinWindow.hpp"
#include "platform/animation/AnimationDriver.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

using test::kFrame;

// The window with its rows (captions and values animated on real time), the
// two running labels and the collect button at the screen centre.
const char* const kWindowScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Window", "id": "window", "active": false,
     "components": [{"type": "UiRect", "size": [900, 1000]}, {"type": "ImageWidget"},
       {"type": "WinWindow", "winLabel": "#winCaption", "dmgLabel": "#dmgCaption", "totalLabel": "#totalCaption",
        "timeLabel": "#timeCaption", "timeValue": "#timeValue",
        "winValue": "#winValue", "dmgValue": "#dmgValue", "totalValue": "#totalValue", "allCoins": "#coins",
        "buttontotalLabelNextLevel": "#collect", "winTitle": "#winTitle", "loseTitle": "#loseTitle",
        "winColor": "#00ff00", "loseColor": "#ff0000"}],
     "children": [
       {"name": "WinTitle", "id": "winTitle", "active": false},
       {"name": "LoseTitle", "id": "loseTitle", "active": false},
       {"name": "WinCaption", "id": "winCaption", "components": [{"type": "UiRect", "position": [0, 285], "raycastTarget": false}, {"type": "TextLabel", "text": "REWARD"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true}]},
       {"name": "WinValue", "id": "winValue", "components": [{"type": "UiRect", "position": [0, 285], "raycastTarget": false}, {"type": "TextLabel"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true}]},
       {"name": "DmgCaption", "id": "dmgCaption", "components": [{"type": "UiRect", "position": [0, 175], "raycastTarget": false}, {"type": "TextLabel", "text": "DAMAGE"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true}]},
       {"name": "DmgValue", "id": "dmgValue", "components": [{"type": "UiRect", "position": [0, 175], "raycastTarget": false}, {"type": "TextLabel"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true}]},
       {"name": "TimeCaption", "id": "timeCaption", "components": [{"type": "UiRect", "position": [0, 65], "raycastTarget": false}, {"type": "TextLabel", "text": "TIME BONUS"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true}]},
       {"name": "TimeValue", "id": "timeValue", "components": [{"type": "TextLabel"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true}]},
       {"name": "TotalCaption", "id": "totalCaption", "components": [{"type": "TextLabel", "text": "TOTAL"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true}]},
       {"name": "TotalValue", "id": "totalValue", "components": [{"type": "TextLabel", "text": "0"},
         {"type": "AnimationDriver", "controller": "animations/TextLabel", "unscaledTime": true},
         {"type": "RunningNumbers", "deltaTime": 1.2}]},
       {"name": "Coins", "id": "coins", "components": [{"type": "TextLabel", "text": "0"},
         {"type": "RunningNumbers", "deltaTime": 1.2}]},
       {"name": "Collect", "id": "collect", "active": false,
        "components": [{"type": "UiRect", "size": [400, 150]}, {"type": "ButtonWidget",
          "onClick": [{"target": "#window", "component": "WinWindow", "call": "CollectScore"}]}]}
     ]}
  ]}
]})";

// Holds one loaded result scene with the window still hidden. The helpers look objects up by name
// on each call and follow the result without a null check, so a name must exist and carry the
// component asked for.
class WinWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterSceneText(world, "Result", kWindowScene);
        // Collecting ends by loading a scene of this name, so a minimal one has to be registered.
        test::RegisterSceneText(world, "SceneManager", R"({"objects": [{"name": "Loader"}]})");
        ASSERT_TRUE(world.LoadScene("Result")) << test::LastError(world);
        window = world->FindFirst<WinWindow>(true);
        world->GetTime().SetTimeScale(0.0f);  // a round freezes the game before showing it
        world.Step(kFrame);
    }
    TextLabel& Label(const char* name) { return *world->FindObject(name)->GetComponent<TextLabel>(); }
    // Takes the parents into account as well, so a row inside the hidden window is not active even
    // if its own flag is set.
    bool Active(const char* name) { return world->FindObject(name)->ActiveInHierarchy(); }
    bool Playing(const char* name, const char* state) {
        return world->FindObject(name)->GetComponent<AnimationDriver>()->CurrentState().IsName(state);
    }
    // The button needs to see the press and the release in separate frames; the second step lets
    // the click take effect before the caller checks it.
    void Click(float x, float y) {
        world.PointerDown(x, y);
        world.Step(kFrame);
        world.PointerUp(x, y);
        world.Step(kFrame);
    }

    TestWorld world;
    WinWindow* window = nullptr;
};

TEST_F(WinWindowTest,
       AWinRevealsItsRowsTheTimeBonusTooInRealTimeAndOffersTheButtonAfterOnePointEightSeconds) {
    world.Store().SetInt(ProgressKeys::Money, 500);
    window->ShowWindow(true, 100, 37, 12);
    const double shownAt = world->GetTime().RealNow();
    // Frames (the game frozen) until `seconds` of real time have passed since the show.
    auto runTo = [&](double seconds) {
        world.RunUntil([&] { return world->GetTime().RealNow() - shownAt >= seconds; }, 5.0f);
    };
    EXPECT_TRUE(Active("Window"));
    EXPECT_TRUE(Active("WinTitle"));
    EXPECT_FALSE(Active("LoseTitle"));
    EXPECT_EQ(window->GetObject().GetComponent<ImageWidget>()->color, window->winColor);
    // The label starts from the money stored before the win; the 149 is not in it until the player
    // collects.
    EXPECT_EQ(Label("Coins").text, "500");
    EXPECT_EQ(window->TotalScore(), 149);

    // The moments are checked one frame before and one frame after, because a reveal can only
    // happen on a frame and not at the exact time.
    runTo(0.3 - kFrame);
    EXPECT_FALSE(Playing("WinCaption", "ShowText"));
    runTo(0.3 + kFrame);
    EXPECT_TRUE(Playing("WinCaption", "ShowText"));
    EXPECT_EQ(Label("WinValue").text, "");
    // From here on a value follows 0.3 s after its own caption, and at 1.2 s and 1.5 s a value and
    // the next caption appear together.
    runTo(0.6 + kFrame);
    EXPECT_EQ(Label("WinValue").text, "$ 100");
    EXPECT_TRUE(Playing("WinValue", "BumpText"));
    EXPECT_FALSE(Playing("DmgCaption", "ShowText"));
    runTo(0.9 + kFrame);
    EXPECT_TRUE(Playing("DmgCaption", "ShowText"));
    EXPECT_TRUE(Active("TimeCaption"));
    EXPECT_FALSE(Playing("TimeCaption", "ShowText"));
    runTo(1.2 + kFrame);
    EXPECT_EQ(Label("DmgValue").text, "$ 37");
    EXPECT_TRUE(Playing("TimeCaption", "ShowText"));  // with the value above it
    EXPECT_EQ(Label("TimeValue").text, "");
    runTo(1.5 + kFrame);
    EXPECT_EQ(Label("TimeValue").text, "$ 12");
    EXPECT_TRUE(Playing("TimeValue", "BumpText"));
    EXPECT_TRUE(Playing("TotalCaption", "ShowText"));
    runTo(1.8 - kFrame);
    // The total is already known but must not show early: until 1.8 s the label keeps the "0" from
    // the scene.
    EXPECT_EQ(Label("TotalValue").text, "0");
    EXPECT_FALSE(Active("Collect"));
    runTo(1.8 + kFrame);
    EXPECT_EQ(Label("TotalValue").text, "149");  // 100 + 37 + 12: the rows add up
    EXPECT_TRUE(Playing("TotalValue", "BumpText"));
    EXPECT_TRUE(Active("Collect"));
}

TEST_F(WinWindowTest, ALossPaysNoRewardAndNoTimeBonus) {
    // A bonus of 12 is passed on purpose. A loss has to drop it from the total as well as from the
    // screen, leaving 37.
    window->ShowWindow(false, 0, 37, 12);
    // Two seconds go past the last reveal at 1.8 s, so a row that is still hidden now was left out
    // and is not just late.
    world.RunFor(2.0f);
    EXPECT_FALSE(Active("WinTitle"));
    EXPECT_TRUE(Active("LoseTitle"));
    EXPECT_EQ(window->GetObject().GetComponent<ImageWidget>()->color, window->loseColor);
    EXPECT_EQ(Label("WinValue").text, "$ 0");
    EXPECT_EQ(Label("DmgValue").text, "$ 37");
    EXPECT_FALSE(Active("TimeCaption"));
    EXPECT_FALSE(Active("TimeValue"));
    EXPECT_EQ(Label("TotalValue").text, "37");
    EXPECT_EQ(window->TotalScore(), 37);
}

TEST_F(WinWindowTest, WithoutAClockAWinShowsNoTimeBonusRow) {
    // Must be set before ShowWindow, which decides on the time row and places the others.
    window->showTimeBonus = false;
    window->ShowWindow(true, 100, 37, 0);
    world.RunFor(2.0f);
    EXPECT_FALSE(Active("TimeCaption"));
    EXPECT_FALSE(Active("TimeValue"));
    EXPECT_EQ(Label("TotalValue").text, "137");
}

TEST_F(WinWindowTest, WithoutTheTimeRowTheRowsAboveMoveDownHalfARowAndComeBackWithIt) {
    const auto rowY = [this](const char* name) {
        return world->FindObject(name)->GetComponent<UiRect>()->position.y;
    };
    struct Case {
        bool isWin, clock;
        float rewardY, scoreY;
    };
    // Rows 110 apart: without the time row the two close half the gap it leaves.
    for (const Case& c : {Case{false, true, 230, 120}, Case{true, false, 230, 120},
                          Case{true, true, 285, 175}, Case{false, false, 230, 120}}) {
        SCOPED_TRACE(testing::Message() << "win " << c.isWin << " clock " << c.clock);
        window->showTimeBonus = c.clock;
        window->ShowWindow(c.isWin, 100, 37, 12);
        EXPECT_FLOAT_EQ(rowY("WinCaption"), c.rewardY);
        EXPECT_FLOAT_EQ(rowY("WinValue"), c.rewardY);
        EXPECT_FLOAT_EQ(rowY("DmgCaption"), c.scoreY);
        EXPECT_FLOAT_EQ(rowY("DmgValue"), c.scoreY);
    }
}

TEST_F(WinWindowTest, CollectingStoresTheMoneyRunsTheNumbersAndLoadsTheLoaderSceneAfterOnePointFiveSeconds) {
    world.Store().SetInt(ProgressKeys::Money, 500);
    window->ShowWindow(true, 100, 37, 12);
    world.RunFor(1.9f);
    // The collect works with the money read when the window was shown: 500 + 149 = 649, not 5500 +
    // 149.
    world.Store().SetInt(ProgressKeys::Money, 5500);  // the F key meanwhile: overwritten by the collect
    Click(540, 960);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 649);
    // The button disappears with the first click, so the reward cannot be collected twice.
    EXPECT_FALSE(Active("Collect"));
    // Both labels arrive after one second: the total runs from 149 down to 0 while the money runs
    // from 500 up to 649. The loader scene must wait until this has been seen.
    world.RunFor(1.0f + kFrame);
    EXPECT_EQ(Label("TotalValue").text, "0");
    EXPECT_EQ(Label("Coins").text, "649");
    EXPECT_EQ(world->ActiveSceneName(), "Result");
    world.RunFor(0.5f);
    EXPECT_EQ(world->ActiveSceneName(), "SceneManager");
}

// Inputs and expected results of one collect at the edge of the 32-bit range. `total` is limited
// first, and `stored` comes from adding that limited total to `money`, with a limit of its own.
struct LimitCase {
    const char* what;
    int32_t money;
    int32_t reward, damage, bonus;
    int32_t total;  // shown and collected
    int32_t stored;
};

// In the first case only the second sum overflows: 149 is shown in full, but kMax - 80 + 149 is
// stored as kMax. In the last case the row sum stops at INT32_MIN, and the 500 already owned is
// then added to that.
TEST_F(WinWindowTest, SumsNearThe32BitLimitStopAtItInsteadOfWrappingIntoADebt) {
    constexpr int32_t kMax = INT32_MAX;
    const LimitCase cases[] = {
        {"money near the limit", kMax - 80, 100, 37, 12, 149, kMax},
        {"a reward at the limit", 500, kMax, 37, 12, kMax, kMax},
        {"a large negative damage score", 500, INT32_MIN, -1, 0, INT32_MIN, INT32_MIN + 500},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case used up its window by collecting, so each case gets a freshly loaded
        // one. The fixture's pointer has to be fetched again, as the old window went with its
        // scene.
        ASSERT_TRUE(world.LoadScene("Result")) << test::LastError(world);
        world.Step(kFrame);
        window = world->FindFirst<WinWindow>(true);
        world.Store().SetInt(ProgressKeys::Money, c.money);
        window->ShowWindow(true, c.reward, c.damage, c.bonus);
        world.RunFor(1.9f);
        EXPECT_EQ(window->TotalScore(), c.total);
        EXPECT_EQ(Label("TotalValue").text, std::to_string(c.total));
        Click(540, 960);
        EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), c.stored);
        // Long enough for the labels' deltaTime of 1.2 s to run out, yet short of the 1.5 s at
        // which the loader scene would take the label away.
        world.RunFor(1.2f + kFrame);
        EXPECT_EQ(Label("Coins").text, std::to_string(c.stored)) << "the money runs up to what is stored";
    }
}

// One run of a number label: the text it starts from, the target, and what it shows after `at`
// seconds. An `at` of zero means that no frame passes between the call and the check.
struct NumberRun {
    const char* what;
    float deltaTime;
    const char* startText;
    int32_t to;
    float at;  // real seconds after the start
    const char* shown;
};

// The share of the way covered is the elapsed seconds themselves, not seconds divided by
// deltaTime: 149 to 0 stands at 74.5, shown as 74, after half a second even though deltaTime is 2.
// A deltaTime under one second cuts the run short, so 0 to 99 is only at 24 after 0.25 s and jumps
// to 99 once 0.5 s are over. Fractions are dropped toward zero: -20 + 41 * 0.25 = -9.75 shows as
// -9.
TEST(RunningNumbers, RunsTheLabelWithTheElapsedSecondsAndEndsOnTheTargetAfterDeltaTime) {
    const NumberRun runs[] = {
        {"half way", 2.0f, "149", 0, 0.5f, "74"},
        {"there after a second", 2.0f, "149", 0, 1.0f, "0"},
        {"short run, under way", 0.5f, "0", 99, 0.25f, "24"},
        {"short run jumps at its end", 0.5f, "0", 99, 0.55f, "99"},
        {"no length: at once", 0.0f, "7", 3, 0.0f, "3"},
        {"truncated toward zero", 2.0f, "-20", 21, 0.25f, "-9"},
        {"not a number: left alone", 2.0f, "$ 5", 0, 1.5f, "$ 5"},
        {"a number with a tail: left alone", 2.0f, "12x", 0, 1.5f, "12x"},
    };
    for (const NumberRun& r : runs) {
        SCOPED_TRACE(r.what);
        TestWorld world;
        world->GetTime().SetTimeScale(0.0f);  // real time drives it
        SceneObject& o = world->CreateObject("Total");
        auto& label = o.AddComponent<TextLabel>();
        // The run starts from whatever the label says, so the text must be a whole number with
        // nothing before or after it.
        label.text = r.startText;
        auto& numbers = o.AddComponent<RunningNumbers>();
        numbers.deltaTime = r.deltaTime;
        world.Step(kFrame);
        numbers.SetNumbers(r.to);
        if (r.at > 0.0f) world.RunFor(r.at);
        EXPECT_EQ(label.text, r.shown);
    }
}

// With a deltaTime of 2 s the target is reached after one second, but the run is not over. A text
// set in between survives at 1.95 s and is replaced by the final write just after 2 s, so other
// code should not use the label until then.
TEST(RunningNumbers, TheLastFrameOfALongRunPutsTheTargetBackOnTheLabel) {
    TestWorld world;
    SceneObject& o = world->CreateObject("Total");
    auto& label = o.AddComponent<TextLabel>();
    label.text = "149";
    auto& numbers = o.AddComponent<RunningNumbers>();
    numbers.deltaTime = 2.0f;
    world.Step(kFrame);
    numbers.SetNumbers(0);
    world.RunFor(1.5f);
    label.text = "changed";  // from 1 s on the run writes only at its end
    world.RunFor(0.45f);
    EXPECT_EQ(label.text, "changed");
    world.RunFor(0.1f);
    EXPECT_EQ(label.text, "0");
}

}  // namespace
}  // namespace ff
