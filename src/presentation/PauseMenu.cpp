/*
 * Mirrors the world's pause state on a screen and edits the game settings from it. Pause and
 * Resume only ask the world; the screen itself is switched in OnPauseChanged, so it follows pauses
 * begun elsewhere as well. The settings copy is reread from the store at each pause, and every
 * edit alters a copy of it and goes through Change.
 */
#include "presentation/PauseMenu.hpp"

#include <cmath>
#include <string>

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void PauseMenu::Describe(TypeBuilder<PauseMenu>& type) {
    type.Field("screen", &PauseMenu::screen);
    type.Field("soundLabel", &PauseMenu::soundLabel);
    type.Field("volumeSlider", &PauseMenu::volumeSlider);
    type.Field("volumeLabel", &PauseMenu::volumeLabel);
    type.Field("hitFeedbackLabel", &PauseMenu::hitFeedbackLabel);
    type.Operation("Pause", &PauseMenu::Pause);
    type.Operation("Resume", &PauseMenu::Resume);
    type.Operation("ToggleSound", &PauseMenu::ToggleSound);
    type.Operation("ApplyVolume", &PauseMenu::ApplyVolume);
    type.Operation("ToggleHitFeedback", &PauseMenu::ToggleHitFeedback);
    type.Operation("Quit", &PauseMenu::Quit);
}
FF_REGISTER_COMPONENT(PauseMenu)

void PauseMenu::WhenActive() {
    pauseConnection = GetWorld().PauseChanged.Subscribe(this, &PauseMenu::OnPauseChanged);
    // A pause that began before this scene's screen was there shows now.
    OnPauseChanged(GetWorld().IsPaused());
}

void PauseMenu::WhenInactive() {
    // Pause changes go unheard from here on; WhenActive makes up for it by passing the current
    // state to the handler.
    pauseConnection.Reset();
}

void PauseMenu::OnPauseChanged(bool paused) {
    if (paused) {
        // Read before the screen shows, so edits start from what the store holds and not from an
        // older copy.
        settings = GameSettings::Read(GetWorld().GetStore());
        ShowSettings();
    }
    if (screen) screen->SetActive(paused);
}

void PauseMenu::Pause() {
    GetWorld().Pause();
}

void PauseMenu::Resume() {
    GetWorld().Resume();
}

void PauseMenu::Quit() {
    GetWorld().RequestQuit();
}

void PauseMenu::ToggleSound() {
    GameSettings changed = settings;
    changed.soundOn = !changed.soundOn;
    Change(changed);
}

void PauseMenu::ApplyVolume() {
    if (!volumeSlider) return;
    GameSettings changed = settings;
    // Rounded to the nearest step, since a bare cast would cut off: if full volume is 100, a
    // fraction of 0.296 gives 30, not 29.
    changed.volume = static_cast<int32_t>(std::lround(volumeSlider->Fraction() * GameSettings::kFullVolume));
    // A drag too small to change the rounded volume writes nothing to the store.
    if (changed.volume == settings.volume) return;
    Change(changed);
}

void PauseMenu::ToggleHitFeedback() {
    GameSettings changed = settings;
    changed.hitFeedback = !changed.hitFeedback;
    Change(changed);
}

void PauseMenu::Change(const GameSettings& changed) {
    // Taken over first, since the save, the apply and the labels all work from the member.
    settings = changed;
    settings.Save(GetWorld().GetStore());
    settings.Apply(GetWorld());
    ShowSettings();
}

void PauseMenu::ShowSettings() {
    if (soundLabel) soundLabel->text = settings.soundOn ? "SOUND: ON" : "SOUND: OFF";
    if (volumeSlider) {
        // Maps the volume linearly onto the slider's own range, whatever its ends are.
        volumeSlider->value = volumeSlider->minValue + (volumeSlider->maxValue - volumeSlider->minValue) *
                                                           static_cast<float>(settings.volume) /
                                                           GameSettings::kFullVolume;
    }
    if (volumeLabel) volumeLabel->text = "VOLUME " + std::to_string(settings.volume) + "%";
    if (hitFeedbackLabel)
        hitFeedbackLabel->text = settings.hitFeedback ? "HIT EFFECTS: ON" : "HIT EFFECTS: OFF";
}

}  // namespace ff
