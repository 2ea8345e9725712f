/*
 * Reuses label entries from earlier frames, growing the list only when a frame asks for more
 * labels than it already holds.
 */
#include "platform/ui/UiOverlay.hpp"

namespace ff {

void UiOverlay::Label(float x, float y, float width, float height, std::string_view text,
                      const OverlayStyle& style) {
    if (count_ == labels_.size()) labels_.emplace_back();
    OverlayLabel& label = labels_[count_++];
    label.x = x;
    label.y = y;
    label.width = width;
    label.height = height;
    label.text.assign(text);
    label.style = style;
}

}  // namespace ff
