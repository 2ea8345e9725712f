#pragma once
// Runs the whole number on a label towards another one over real time, so it
// goes on while the game is frozen. The number moves with the elapsed seconds
// themselves (clamped to 1), not with elapsed ÷ deltaTime: it arrives one
// second after the start, and the run ends after deltaTime seconds.

#include <cstdint>

#include "platform/scene/Component.hpp"

namespace ff {

class TextLabel;

class RunningNumbers : public Component {
  public:
    static void Describe(TypeBuilder<RunningNumbers>& type);

    float deltaTime = 0.0f;  // length of a run in real seconds

    // From the number the label shows now to num. A label that does not hold
    // a whole number is left as it is and no run starts. A run already going
    // is not stopped.
    void SetNumbers(int32_t num);

    // The label driven: the one set, else the one on its own object.
    TextLabel* TextMesh();
    void SetTextMesh(TextLabel* label) { textMesh = label; }
    int32_t Value() const { return value; }

  private:
    Sequence Run(int32_t startNum, int32_t endNum);

    Ref<TextLabel> textMesh;
    int32_t value = 0;
};

}  // namespace ff
