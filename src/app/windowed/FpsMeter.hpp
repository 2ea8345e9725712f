#pragma once
// Frames per second for the --show-fps label: the frames shown over each
// second of real time, as "FPS: 60". Empty until the first second is over.

#include <string>

namespace ff {

class World;

class FpsMeter {
  public:
    FpsMeter() { text_.reserve(16); }

    // One shown frame that took `realSeconds`.
    void AddFrame(double realSeconds);
    // Starts a new second (after a pause, whose time is no frame's), keeping the text.
    void Restart();
    const std::string& Text() const { return text_; }

  private:
    double seconds_ = 0.0;
    int frames_ = 0;
    std::string text_;
};

// Draws `text` (when not empty) as the label in the top-left corner of the
// world's screen for the frame about to be ticked.
void DrawFpsLabel(World& world, const std::string& text);

}  // namespace ff
