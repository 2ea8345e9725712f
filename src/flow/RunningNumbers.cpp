/*
 * Counts a label's number up or down, one step a frame. SetNumbers parses the shown text as the
 * starting value and hands it to Run, a sequence that interpolates by real elapsed time and
 * rewrites the label only when the whole number changes.
 */
#include "flow/RunningNumbers.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/core/Saturating.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void RunningNumbers::Describe(TypeBuilder<RunningNumbers>& type) {
    type.Field("deltaTime", &RunningNumbers::deltaTime);
    type.Field("textMesh", &RunningNumbers::textMesh);
    type.ReadOnly("value", &RunningNumbers::Value);
    type.Operation("SetNumbers", &RunningNumbers::SetNumbers);
}
FF_REGISTER_COMPONENT(RunningNumbers)

namespace {

// The whole text as a decimal integer, or nothing.
std::optional<int32_t> ParseWhole(const std::string& text) {
    int32_t out = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Text with anything left over, such as "12 $", is refused, as are an empty text and a number
    // too large for 32 bits.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return out;
}

}  // namespace

TextLabel* RunningNumbers::TextMesh() {
    if (!textMesh) textMesh = GetObject().GetComponent<TextLabel>();
    return textMesh.Get();
}

void RunningNumbers::SetNumbers(int32_t num) {
    TextLabel* label = TextMesh();
    if (!label) return;
    const std::optional<int32_t> start = ParseWhole(label->text);
    if (!start) return;
    StartSequence(Run(*start, num));
}

Sequence RunningNumbers::Run(int32_t startNum, int32_t endNum) {
    float t = 0.0f;
    while (t < deltaTime) {
        co_await NextFrame();
        t += GetTime().RealFrameTime();
        const float span = static_cast<float>(endNum) - static_cast<float>(startNum);
        // From 100 to 200, a quarter of a second in shows 125, whatever deltaTime is.
        const int32_t v = SaturatingInt(static_cast<float>(startNum) + span * std::min(t, 1.0f));
        if (v != value) {
            value = v;
            if (TextLabel* label = TextMesh()) label->text = std::to_string(v);
        }
    }
    // Lands on the exact target even when deltaTime is below one second or float rounding missed
    // it.
    if (TextLabel* label = TextMesh()) label->text = std::to_string(endNum);
}

}  // namespace ff
