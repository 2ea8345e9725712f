#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/RoundManager.hpp"
#include "flow/Tutorial.hpp"
#include "flow/WinWindow.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/render/RenderGather.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

TEST(RoundScenes, EveryLevelSceneOfTheRoadAndTheLoaderLoadCleanly) {
    for (const char* scene :
         {"SimpleScene", "Level2", "Level3", "Level4", "Walk1", "Walk2", "SceneManager"}) {
        SCOPED_TRACE(scene);
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        EXPECT_TRUE(world.LoadScene(scene));
        EXPECT_TRUE(world.Log().Lines().empty()) << world.Log().Lines()[0].text;
    }
}

// The whole road of a round on the game's own scenes: FIGHT!, the player
// punching through the touch area until the opponent drops, the result, the
// collect, and the loader scene taking the game on to the next level.
TEST(RoundFlow, ARoundWonByTouchPaysOutAndTheLoaderOpensTheNextLevel) {
    TestWorld world;
    world.Store().SetInt(ProgressKeys::Tutorial, 1);
    world.Store().SetInt(ProgressKeys::ForceLevel, 5);
    world.Store().SetInt(ProgressKeys::HealthLevel, 5);
    world.Store().SetInt(ProgressKeys::Money, 300);
    ASSERT_TRUE(world.LoadScene("SimpleScene"));
    world.Steps(3, kFrame);
    RoundManager* round = world->FindFirst<RoundManager>();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(world->FindObject("Tutorial")->ActiveSelf());
    ASSERT_TRUE(world->FindObject("StartPanel")->ActiveSelf());

    // FIGHT! sits below the screen centre.
    world.PointerDown(540, 540);
    world.Step(kFrame);
    world.PointerUp(540, 540);
    world.Step(kFrame);
    EXPECT_TRUE(round->IsRound());
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(world->FindObject("StartPanel")->ActiveSelf());
    world.RunFor(1.5f);  // walked into the opponent's trigger volume

    HealthComponent* enemyHealth = world->FindObject("Enemy")->GetComponent<HealthComponent>();
    HealthComponent* playerHealth = world->FindObject("Player")->GetComponent<HealthComponent>();
    for (int punch = 0; punch < 30 && enemyHealth->Health() > 0; ++punch) {
        world.PointerDown(540, 600);
        world.RunFor(0.9f);
        world.PointerUp(540, 600);
        world.RunFor(0.6f);
    }
    ASSERT_EQ(enemyHealth->Health(), 0);
    EXPECT_GT(playerHealth->Health(), 0);
    EXPECT_GT(round->Score(), 0);

    WinWindow* window = world->FindFirst<WinWindow>(true);
    SceneObject* collect = world->FindObject("Collect");
    ASSERT_TRUE(world.RunUntil([&] { return collect->ActiveInHierarchy(); }, 5.0f));
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(world->FindObject("WinTitle")->ActiveSelf());
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::LevelsComplete), 1);
    const int32_t total = window->TotalScore();
    EXPECT_GE(total, 100 + round->Score());  // the reward of the first level, the damage, the time left
    EXPECT_EQ(world->FindObject("TotalValue")->GetComponent<TextLabel>()->text, std::to_string(total));

    world.PointerDown(540, 640);
    world.Step(kFrame);
    world.PointerUp(540, 640);
    world.Step(kFrame);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 300 + total);
    ASSERT_TRUE(world.RunUntil([&] { return world->ActiveSceneName() == "SceneManager"; }, 2.0f));
    ASSERT_TRUE(world.RunUntil([&] { return world->ActiveSceneName() == "Level2"; }, 1.0f));
    world.Steps(3, kFrame);
    EXPECT_EQ(world->FindObject("EnemyName")->GetComponent<TextLabel>()->text, "Scrapper");
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);  // waiting for FIGHT! again
}

// The first run on the same scene: the lessons follow the player's touches
// to the fifth hit, and the won tutorial opens the round scene again.
TEST(RoundFlow, TheFirstRunTeachesByTouchAndReopensTheRoundSceneWhenTheTutorialIsWon) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("SimpleScene"));
    world.Steps(3, kFrame);
    auto shown = [&](const char* panel) { return world->FindObject(panel)->ActiveInHierarchy(); };
    EXPECT_TRUE(shown("Move"));
    EXPECT_FALSE(world->FindObject("StartPanel")->ActiveSelf());
    EXPECT_FALSE(world->FindObject("Timer")->ActiveSelf());
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);

    world.PointerDown(540, 600);
    world.Step(kFrame);
    world.PointerMove(700, 600);  // the joystick walks the player sideways
    ASSERT_TRUE(world.RunUntil([&] { return shown("Punch"); }, 3.0f));
    EXPECT_FALSE(shown("Move"));
    world.PointerUp(700, 600);
    world.Step(kFrame);
    EXPECT_TRUE(shown("Hit"));

    HealthComponent* trainer = world->FindObject("Enemy")->GetComponent<HealthComponent>();
    EXPECT_EQ(trainer->StartHealth(), 400);
    for (int punch = 0; punch < 30 && !shown("Done"); ++punch) {
        world.PointerDown(540, 600);
        world.RunFor(0.9f);
        world.PointerUp(540, 600);
        world.RunFor(0.6f);
    }
    ASSERT_TRUE(shown("Done"));
    EXPECT_GT(trainer->Health(), 0);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Tutorial), 1);
    const Ref<SceneObject> before = world->FindObject("Round");
    ASSERT_TRUE(world.RunUntil([&] { return !before; }, 3.0f));  // gone with its scene
    EXPECT_EQ(world->ActiveSceneName(), "SimpleScene");
    world.Steps(3, kFrame);
    EXPECT_TRUE(world->FindObject("StartPanel")->ActiveSelf());
    EXPECT_FALSE(world->FindObject("Tutorial")->ActiveSelf());
}

// Instructions on screen: the lesson panels and the bottom hint, as shown.
std::vector<std::string> Instructions(TestWorld& world) {
    std::vector<std::string> out;
    for (const char* name : {"Move", "Punch", "Hit", "Done", "Hint"})
        if (SceneObject* o = world->FindObject(name); o && o->ActiveInHierarchy()) out.push_back(name);
    return out;
}

// The tutorial shows one instruction at a time: its lesson, without the
// bottom hint, which a round shows until its first punch and then fades.
TEST(RoundScenes, OneInstructionShowsAtATimeAndTheHintFadesAfterTheFirstPunch) {
    using Names = std::vector<std::string>;
    for (const char* scene : {"SimpleScene", "Level2", "Level3", "Level4"}) {
        SCOPED_TRACE(scene);
        {
            TestWorld world;
            ASSERT_TRUE(world.LoadScene(scene));
            world.Steps(3, kFrame);
            EXPECT_EQ(Instructions(world), Names{"Move"});
        }
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        ASSERT_TRUE(world.LoadScene(scene));
        world.Steps(3, kFrame);
        EXPECT_EQ(Instructions(world), Names{"Hint"});
        world.PointerDown(540, 540);  // FIGHT!
        world.Step(kFrame);
        world.PointerUp(540, 540);
        world.RunFor(1.0f);
        EXPECT_EQ(Instructions(world), Names{"Hint"});
        world.PointerDown(540, 300);  // a punch: press, hold, let go
        world.RunFor(0.5f);
        world.PointerUp(540, 300);
        world.Steps(3, kFrame);
        const TextLabel* hint = world->FindObject("Hint")->GetComponent<TextLabel>();
        EXPECT_GT(hint->opacity, 0.0f);
        EXPECT_LT(hint->opacity, 1.0f) << "fading";
        world.RunFor(0.6f);
        EXPECT_EQ(Instructions(world), Names{});
    }
}

// The first lesson asks for a drag to the joystick circle's edge, held: on
// the desktop window's screen and on a phone's, that walks the player far
// enough within a second, and the lesson's bar fills on the way.
TEST(RoundScenes, ADragToTheCirclesEdgeHeldForASecondCompletesTheWalkingLesson) {
    for (const ScreenSize screen : {ScreenSize{540, 960}, ScreenSize{1080, 1920}}) {
        SCOPED_TRACE(screen.width);
        TestWorld::Options options;
        options.screen = screen;
        TestWorld world(options);
        ASSERT_TRUE(world.LoadScene("SimpleScene"));
        world.RunFor(1.0f);  // the player has walked to its place
        const Tutorial* tutorial = world->FindFirst<Tutorial>();
        const SliderWidget* meter = world->FindObject("Meter")->GetComponent<SliderWidget>();
        EXPECT_LT(meter->value, 0.05f);
        const auto& text = world->FindObject("Move")->GetComponentInChildren<TextLabel>()->text;
        EXPECT_NE(text.find("circle's edge"), std::string::npos) << text;

        const float scale = static_cast<float>(screen.width) / 1080.0f;
        const float radius = 130.0f * scale;  // the joystick's circle
        const float x = screen.width * 0.5f, y = screen.height * 0.25f;
        world.PointerDown(x, y);
        world.Step(kFrame);
        world.PointerMove(x + radius, y);
        world.RunFor(0.3f);
        EXPECT_EQ(tutorial->CurrentStep(), 0);
        EXPECT_GT(meter->value, 0.2f);
        EXPECT_LT(meter->value, 1.0f);
        world.RunFor(0.7f);
        world.PointerUp(x + radius, y);
        world.Step(kFrame);
        EXPECT_EQ(tutorial->CurrentStep(), 2) << "walked (1), then the release (2)";
    }
}

// Index of the first UI draw that is a text reading `text`, or a rectangle of
// `color`; -1 when there is none.
int UiDrawIndex(const RenderFrame& frame, const std::string& text, Rgba color) {
    for (size_t i = 0; i < frame.ui.size(); ++i) {
        const UiDraw& d = frame.ui[i];
        if (!text.empty() ? d.kind == UiDraw::Kind::Text && d.text.text == text
                          : d.kind == UiDraw::Kind::Rect && d.rect.color == color)
            return static_cast<int>(i);
    }
    return -1;
}

// The rows of the shipped window add up for the eye (100 + 178 + 22 is 300),
// the score row is called what it shows, and a number flying from a last
// blow stays behind the opaque panel. A walking level has no clock and no
// time row.
TEST(RoundScenes, TheResultWindowShowsEveryRowOfItsTotalOverTheFight) {
    for (const char* scene : {"SimpleScene", "Level2", "Level3", "Level4", "Walk1", "Walk2"}) {
        SCOPED_TRACE(scene);
        const bool walk = std::string(scene).rfind("Walk", 0) == 0;
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        ASSERT_TRUE(world.LoadScene(scene));
        world.Steps(3, kFrame);
        WinWindow* window = world->FindFirst<WinWindow>(true);
        ASSERT_NE(window, nullptr);
        world->GetTime().SetTimeScale(0.0f);
        window->ShowWindow(true, 100, 178, walk ? 0 : 22);
        Body* player = world->FindObject("Player")->GetComponent<Body>();
        player->TakeHitHandler.Raise(*player, 17,
                                     Vec3{540.0f, 1000.0f, 5.0f});  // a number flies over the window
        world.RunFor(2.0f);

        auto text = [&](const char* name) {
            return world->FindObject(name)->GetComponent<TextLabel>()->text;
        };
        EXPECT_EQ(text("RewardCaption"), "REWARD");
        EXPECT_EQ(text("RewardValue"), "$ 100");
        EXPECT_EQ(text("ScoreCaption"), "SCORE");
        EXPECT_EQ(text("ScoreValue"), "$ 178");
        EXPECT_EQ(world->FindObject("TimeValue")->ActiveInHierarchy(), !walk);
        if (!walk) {
            EXPECT_EQ(text("TimeValue"), "$ 22");
        }
        EXPECT_EQ(text("TotalValue"), walk ? "278" : "300");

        const Rgba panel = window->GetObject().GetComponent<ImageWidget>()->color;
        EXPECT_EQ(panel.a, 1.0f) << "an opaque panel";
        RenderFrame frame;
        GatherRenderFrame(world.GetWorld(), frame);
        const int number = UiDrawIndex(frame, "17", {});
        const int windowPanel = UiDrawIndex(frame, "", panel);
        ASSERT_GE(number, 0);
        ASSERT_GE(windowPanel, 0);
        EXPECT_LT(number, windowPanel) << "the flying number is drawn before, under, the window";
    }
}

}  // namespace
}  // namespace ff
