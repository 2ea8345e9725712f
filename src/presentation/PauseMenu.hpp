#pragma once
// The pause screen of a fight scene. Its pause button (bound to Pause) and
// everything else that pauses the world (the back key, the window or page
// going to the background) show `screen`; it offers resume, sound on and
// off, a volume slider, hit effects on and off, and quit. A change is saved
// in the store and applied at once; the game applies them again at start.

#include "common/GameSettings.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class SliderWidget;
class TextLabel;

class PauseMenu : public Component {
  public:
    static void Describe(TypeBuilder<PauseMenu>& type);

    Ref<SceneObject> screen;  // shown while the world is paused
    Ref<TextLabel> soundLabel;
    Ref<SliderWidget> volumeSlider;  // 0..1
    Ref<TextLabel> volumeLabel;
    Ref<TextLabel> hitFeedbackLabel;

    void Pause();
    void Resume();
    void ToggleSound();
    void ApplyVolume();  // from the slider
    void ToggleHitFeedback();
    void Quit();

  protected:
    void WhenActive() override;
    void WhenInactive() override;

  private:
    void OnPauseChanged(bool paused);
    void Change(const GameSettings& changed);
    void ShowSettings();

    Connection pauseConnection;
    GameSettings settings;
};

}  // namespace ff
