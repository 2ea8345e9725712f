#pragma once
// An editor marker: a line two units along the object's forward direction.
// The running game draws nothing; the colour is kept for the editor.

#include "platform/core/Rgba.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class LineGizmo : public Component {
  public:
    static void Describe(TypeBuilder<LineGizmo>& type);

    Rgba color;
};

}  // namespace ff
