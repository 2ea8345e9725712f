/*
 * Keeps two-point lines attached to moving nodes: the lines are set up before the first frame,
 * then each frame copies the current world positions of pivot and hand into them.
 */
#include "player/Lines.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/render/RenderViews.hpp"

namespace ff {

void Lines::Describe(TypeBuilder<Lines>& type) {
    type.Field("rightLine", &Lines::rightLine);
    type.Field("leftLine", &Lines::leftLine);
    type.Field("rightHand", &Lines::rightHand);
    type.Field("rightHandPivot", &Lines::rightHandPivot);
    type.Field("leftHand", &Lines::leftHand);
    type.Field("leftHandPivot", &Lines::leftHandPivot);
}
FF_REGISTER_COMPONENT(Lines)

namespace {

void PlaceLine(LineView* line, const NodeRef& from, const NodeRef& to) {
    // With either end missing, the line keeps the points it had.
    if (!line || !from || !to) return;
    line->SetPoint(0, from->WorldPosition());
    line->SetPoint(1, to->WorldPosition());
}

}  // namespace

void Lines::BeforeFirstFrame() {
    for (LineView* line : {rightLine.Get(), leftLine.Get()}) {
        if (!line) continue;
        // PlaceLine writes points 0 and 1, so both have to exist before the first EveryFrame.
        line->SetPointCount(2);
        line->SetPoint(0, Vec3::Zero());
        line->SetPoint(1, Vec3::Zero());
    }
}

void Lines::EveryFrame() {
    PlaceLine(rightLine.Get(), rightHandPivot, rightHand);
    PlaceLine(leftLine.Get(), leftHandPivot, leftHand);
}

}  // namespace ff
