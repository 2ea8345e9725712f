#pragma once
// Chooses the 3D world's render scale (its resolution as a share of the
// window's). A scale the player set stays as set. Left automatic, it stays at
// 1 on a GPU; on a software renderer, which fills every pixel on the CPU, it
// steps down while frames run slow and back up once a larger step would fit
// the frame budget again. A step down that did not make frames faster (the
// time goes elsewhere than into pixels) is taken back, and the scale goes no
// lower from then on. Decisions take the median of a window of frames, and
// each window is fresh, so one stall never moves it.
//
// Fed with how long each frame kept the machine busy (its own work and the
// drawing it asked for, not a wait for the display).

#include <array>
#include <cstddef>

namespace ff {

inline constexpr float kMinRenderScale = 0.25f;

class RenderScaleGovernor {
  public:
    // The scales automatic mode steps through; each fills about 70 % of the
    // pixels of the one before.
    static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    static constexpr size_t kWindow = 30;       // frames per decision
    static constexpr float kSlowShare = 1.1f;   // median above budget x this: step down
    static constexpr float kRoomShare = 0.75f;  // a step up must be expected below budget x this
    static constexpr float kGainShare = 0.9f;   // a step down must bring the median below this share

    // `chosen`: the player's scale, or 0 for automatic. `adapts`: automatic
    // mode may lower the scale (a software renderer in a real-time run).
    RenderScaleGovernor(float chosen, bool adapts, float frameBudgetSeconds = 1.0f / 60.0f);

    float Scale() const;
    // Whether frames need feeding at all.
    bool Adapts() const { return adapts_; }
    void AddFrame(float busySeconds);

  private:
    float Median();

    float chosen_;
    bool adapts_;
    float budget_;
    size_t step_ = 0;
    size_t lowest_ = kSteps.size() - 1;  // the lowest step still worth trying
    float medianBeforeStepDown_ = 0.0f;  // > 0 right after a step down
    std::array<float, kWindow> frames_{};
    size_t count_ = 0;
};

}  // namespace ff
