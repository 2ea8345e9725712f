#include "app/windowed/SaveNotice.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

void ShowSaveNotice(World& world, const std::string& text) {
    if (text.empty()) return;
    const float width = static_cast<float>(world.GetScreen().width);
    const float height = static_cast<float>(world.GetScreen().height);
    OverlayStyle style;
    // Two small lines along the bottom edge, below every scene's HUD (hints,
    // buttons), scaled as the HUD is (a 1080x1920 canvas matched half by width,
    // half by height), so they read alike on an upright phone and a desktop window.
    const float hudScale = std::sqrt(width / 1080.0f * (height / 1920.0f));
    style.fontSize = std::max(13.0f, 32.0f * hudScale);
    style.bold = true;
    style.alignment = TextAlign::Center;
    style.color = {1.0f, 0.86f, 0.35f, 1.0f};
    style.background = {0.0f, 0.0f, 0.0f, 0.62f};
    const float panelHeight = style.fontSize * 2.55f;
    const float panelWidth = std::min(width * 0.9f, style.fontSize * 26.0f);
    world.GetUi().Overlay().Label((width - panelWidth) * 0.5f, height - panelHeight - height * 0.004f,
                                  panelWidth, panelHeight, text, style);
}

}  // namespace ff
