#include <gtest/gtest.h>

#include <string>

#include "common/GameSettings.hpp"
#include "common/ProgressKeys.hpp"
#include "common/SettingsKeys.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// Points of the 1080 x 1920 test screen: the pause button at the top
// centre, and on the pause screen's panel its controls.
constexpr float kCenter = 540.0f;
constexpr float kPauseButton = 1822.0f;
constexpr float kResume = 1250.0f;
constexpr float kSound = 1070.0f;
constexpr float kVolume = 850.0f;  // the slider runs from x 240 to 840
constexpr float kHitEffects = 700.0f;
constexpr float kQuit = 520.0f;

bool LoadFightScene(TestWorld& world, const char* scene) {
    world.Store().SetInt(ProgressKeys::Tutorial, 1);
    if (!world.LoadScene(scene)) return false;
    world.Steps(3, kFrame);
    return true;
}

void Tap(TestWorld& world, float x, float y) {
    world.PointerDown(x, y);
    world.Step(kFrame);
    world.PointerUp(x, y);
    world.Step(kFrame);
}

bool ScreenShown(TestWorld& world) {
    return world->FindObject("PauseScreen")->ActiveInHierarchy();
}

std::string Text(TestWorld& world, const char* name) {
    return world->FindObject(name)->GetComponent<TextLabel>()->text;
}

// Every scene a fight is played in has the button, and its screen stops the fight.
TEST(PauseMenu, ThePauseButtonOfEveryFightScenePausesUntilResume) {
    for (const char* scene : {"SimpleScene", "Level2", "Level3", "Level4", "Walk1", "Walk2", "Fight",
                              "FightSpinner", "Prototype"}) {
        SCOPED_TRACE(scene);
        TestWorld world;
        ASSERT_TRUE(LoadFightScene(world, scene));
        EXPECT_FALSE(ScreenShown(world));
        world->GetTime().SetTimeScale(1.0f);  // the round scenes wait for FIGHT!: run the fight anyway
        world.Steps(10, kFrame);
        Tap(world, kCenter, kPauseButton);
        EXPECT_TRUE(world->IsPaused());
        EXPECT_TRUE(ScreenShown(world));
        const double now = world->GetTime().Now();
        const Vec3 player = world->FindObject("Player")->GetNode().WorldPosition();
        world.RunFor(1.0f);
        EXPECT_EQ(world->GetTime().Now(), now);
        EXPECT_EQ(world->FindObject("Player")->GetNode().WorldPosition(), player);

        Tap(world, kCenter, kResume);
        EXPECT_FALSE(world->IsPaused());
        EXPECT_FALSE(ScreenShown(world));
        world.Steps(3, kFrame);
        EXPECT_GT(world->GetTime().Now(), now);
    }
}

// Each setting is saved at once and applied to the sound output; the quit
// button asks the app to end.
TEST(PauseMenu, SettingsChangedOnThePauseScreenAreSavedAndApplied) {
    TestWorld world;
    ASSERT_TRUE(LoadFightScene(world, "SimpleScene"));
    world->Pause();  // as the back key or the window going to the background would
    world.Step(kFrame);
    ASSERT_TRUE(ScreenShown(world));
    EXPECT_EQ(Text(world, "SoundLabel"), "SOUND: ON");
    EXPECT_EQ(Text(world, "VolumeLabel"), "VOLUME 100%");
    EXPECT_EQ(Text(world, "HitFeedbackLabel"), "HIT EFFECTS: ON");

    Tap(world, kCenter, kSound);
    EXPECT_EQ(Text(world, "SoundLabel"), "SOUND: OFF");
    EXPECT_EQ(world.Store().GetInt(SettingsKeys::SoundMuted), 1);
    EXPECT_EQ(world.Audio().MasterVolume(), 0.0f);
    Tap(world, kCenter, kSound);
    EXPECT_EQ(world.Audio().MasterVolume(), 1.0f);

    world.PointerDown(600, kVolume);
    world.Step(kFrame);
    world.PointerMove(480, kVolume);  // 40% along the slider
    world.Step(kFrame);
    world.PointerUp(480, kVolume);
    world.Step(kFrame);
    EXPECT_EQ(Text(world, "VolumeLabel"), "VOLUME 40%");
    EXPECT_EQ(world.Store().GetInt(SettingsKeys::SoundVolume), 40);
    EXPECT_FLOAT_EQ(world.Audio().MasterVolume(), 0.4f);

    Tap(world, kCenter, kHitEffects);
    EXPECT_EQ(Text(world, "HitFeedbackLabel"), "HIT EFFECTS: OFF");
    EXPECT_EQ(world.Store().GetInt(SettingsKeys::HitFeedbackOff), 1);
    EXPECT_TRUE(world->IsPaused()) << "settings keep the game paused";

    EXPECT_FALSE(world->QuitRequested());
    Tap(world, kCenter, kQuit);
    EXPECT_TRUE(world->QuitRequested());
}

// The next pause screen shows what was saved.
TEST(PauseMenu, ThePauseScreenShowsTheStoredSettings) {
    TestWorld world;
    world.Store().SetInt(SettingsKeys::SoundMuted, 1);
    world.Store().SetInt(SettingsKeys::SoundVolume, 40);
    world.Store().SetInt(SettingsKeys::HitFeedbackOff, 1);
    ASSERT_TRUE(LoadFightScene(world, "Walk1"));
    world->Back();
    world.Step(kFrame);
    EXPECT_EQ(Text(world, "SoundLabel"), "SOUND: OFF");
    EXPECT_EQ(Text(world, "VolumeLabel"), "VOLUME 40%");
    EXPECT_FLOAT_EQ(world->FindObject("Volume")->GetComponent<SliderWidget>()->value, 0.4f);
    EXPECT_EQ(Text(world, "HitFeedbackLabel"), "HIT EFFECTS: OFF");
}

TEST(GameSettings, AFreshStoreHasFullSoundAndHitEffectsAndStoredOnesComeBack) {
    TestWorld world;
    const GameSettings fresh = GameSettings::Read(world.Store());
    EXPECT_TRUE(fresh.soundOn);
    EXPECT_EQ(fresh.volume, 100);
    EXPECT_TRUE(fresh.hitFeedback);
    EXPECT_FLOAT_EQ(fresh.MasterVolume(), 1.0f);

    GameSettings quiet;
    quiet.volume = 0;  // a volume of 0 stays 0, not the default
    quiet.hitFeedback = false;
    quiet.Save(world.Store());
    const GameSettings back = GameSettings::Read(world.Store());
    EXPECT_EQ(back.volume, 0);
    EXPECT_FALSE(back.hitFeedback);
    EXPECT_TRUE(back.soundOn);

    world.Store().SetInt(SettingsKeys::SoundVolume, 250);  // a damaged value
    world.Store().SetInt(SettingsKeys::SoundMuted, 1);
    const GameSettings muted = GameSettings::Read(world.Store());
    EXPECT_EQ(muted.volume, 100);
    muted.Apply(world.GetWorld());
    EXPECT_EQ(world.Audio().MasterVolume(), 0.0f);
}

}  // namespace
}  // namespace ff
