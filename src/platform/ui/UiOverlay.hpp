#pragma once
// Immediate-mode drawing on top of everything else: a label asked for during
// a frame is drawn at the end of that frame's render and then forgotten, so
// whoever wants it shown asks again every frame (frames-per-second read-outs,
// debug values). Nothing of the scene is involved.
//
// Rectangles count pixels from the top-left corner of the screen, as
// immediate-mode GUIs measure them: a label at 0, 0 sits in the top-left
// corner whatever the window's size. Labels are drawn in the order asked.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Rgba.hpp"
#include "platform/render/RenderFrame.hpp"

namespace ff {

template <typename T>
class TypeBuilder;

struct OverlayStyle {
    static void Describe(TypeBuilder<OverlayStyle>& type);
    float fontSize = 32.0f;  // pixel height of a line
    bool bold = false;
    Rgba color = Rgba::White();
    TextAlign alignment = TextAlign::Left;
    Rgba background{0.0f, 0.0f, 0.0f, 0.0f};  // a rounded panel behind the text when visible
};

struct OverlayLabel {
    float x = 0, y = 0, width = 0, height = 0;  // pixels from the top-left
    std::string text;
    OverlayStyle style;
};

class UiOverlay {
  public:
    UiOverlay() { labels_.reserve(8); }

    // Shows `text` in the rectangle for this frame only. An empty text draws
    // nothing but its background.
    void Label(float x, float y, float width, float height, std::string_view text, const OverlayStyle& style);

    // Multiplies every label's colour (a global setting of the overlay; white).
    void SetContentColor(Rgba color) { contentColor_ = color; }
    Rgba ContentColor() const { return contentColor_; }

    // This frame's labels, in the order asked.
    size_t LabelCount() const { return count_; }
    const OverlayLabel& LabelAt(size_t i) const { return labels_[i]; }

    // Forgets this frame's labels (the world does it after each render). The
    // entries keep their text buffers, so a steady overlay allocates nothing.
    void Clear() { count_ = 0; }

  private:
    std::vector<OverlayLabel> labels_;
    size_t count_ = 0;
    Rgba contentColor_ = Rgba::White();
};

}  // namespace ff
