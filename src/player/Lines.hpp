#pragma once
// Draws a fighter's arms: a straight line from each shoulder pivot to its fist.

#include "platform/scene/NodeRef.hpp"

namespace ff {

class LineView;

class Lines : public Component {
  public:
    static void Describe(TypeBuilder<Lines>& type);

    Ref<LineView> rightLine;
    Ref<LineView> leftLine;
    NodeRef rightHand;
    NodeRef rightHandPivot;
    NodeRef leftHand;
    NodeRef leftHandPivot;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;
};

}  // namespace ff
