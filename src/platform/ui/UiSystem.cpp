/*
 * Turns the registered canvases into a flat list of screen rectangles, then uses that list to
 * decide which object receives a pointer event. Layout rebuilds the list from scratch, parents
 * before children, and HitTest reads it backwards. A press records a capture that ties the pointer
 * to its target, and later moves and the release follow the capture instead of the position.
 * Running and paused frames share the queue and the captures; a flag on the capture tells which
 * kind of frame it began in.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/MathHelpers.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/UiRect.hpp"

namespace ff {

namespace {

bool HasEnabledHandler(SceneObject& o) {
    for (const auto& c : o.Components())
        if (c->IsEnabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}

// The index and the size are read afresh on every step, so a handler may add components to the
// object while this runs. The enabled check comes right before the call, so a handler can also
// switch off a later one.
template <typename Call>
void ForEachHandler(SceneObject& o, Call call) {
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<PointerHandler*>(c)) call(*handler);
    }
}

}  // namespace

// Layout comes first so that presses are tested against current rectangles. Clearing paused_
// before any delivery marks captures made here as the game's.
void UiSystem::BeginFrame() {
    Layout();
    paused_ = false;
    // Releases kept through a pause come first: they happened before this frame's events.
    for (const HeldRelease& release : held_)
        if (SceneObject* target = release.target.Get())
            ForEachHandler(*target, [&](PointerHandler& h) { h.WhenPointerUp(release.event); });
    held_.clear();
    // Deliver this frame's events; events queued by handlers wait a frame.
    const size_t count = queue_.size();
    for (size_t i = 0; i < count; ++i)
        Deliver(queue_[i]);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Layout dereferences every pointer in knownCanvases_, so a canvas has to leave the list before it
// is gone.
void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(knownCanvases_, &canvas);
}

// A pointer without a capture counts as not held, which lets a fresh press reach the pause screen.
bool UiSystem::HeldByTheGame(int pointerId) const {
    for (const Capture& c : captures_)
        if (c.pointerId == pointerId) return !c.whilePaused;
    return false;
}

// Sorts the queue while the game stands still. Say pointer 1 was pressed on a joystick before the
// pause: its moves are dropped, its Up goes to held_ and its capture ends. The next Down of
// pointer 1 may then press a pause button, and the joystick gets its Up in the next BeginFrame.
// Events that are neither held back nor delivered are lost when the queue is cut.
void UiSystem::BeginPausedFrame(bool toPauseScreen) {
    Layout();
    paused_ = true;
    const size_t count = queue_.size();
    for (size_t i = 0; i < count; ++i) {
        const PointerEvent& event = queue_[i];
        if (HeldByTheGame(event.pointerId)) {
            if (event.kind != PointerEvent::Kind::Up) continue;
            // Kept with its target; the pointer is free for the pause screen meanwhile.
            const auto capture = std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) {
                return c.pointerId == event.pointerId;
            });
            // The capture is sure to exist, since HeldByTheGame has just found it. The target is
            // copied before the erase makes the iterator invalid.
            held_.push_back({event, capture->target});
            captures_.erase(capture);
        } else if (toPauseScreen) {
            Deliver(event);
        }
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
}

void UiSystem::Layout() {
    elements_.clear();
    // Active scene roots whose first canvas is a known one, in root order.
    canvases_.clear();
    canvasRootIndex_.clear();
    const auto& roots = world_.SceneRoots();
    for (Canvas* canvas : knownCanvases_) {
        SceneObject& o = canvas->GetObject();
        // With two canvases on one object only the first passes, so a root is never laid out
        // twice.
        if (o.Parent() || !o.ActiveInHierarchy() || o.GetComponent<Canvas>() != canvas) continue;
        size_t index = 0;
        while (index < roots.size() && roots[index].get() != &o)
            ++index;
        if (index == roots.size()) continue;  // kept across loads: not a scene root
        size_t j = canvases_.size();
        canvases_.push_back(&o);
        canvasRootIndex_.push_back(index);
        // Inserts by root index, moving both arrays in step: canvases known in the order 4, 1, 3
        // end up as 1, 3, 4.
        for (; j > 0 && canvasRootIndex_[j - 1] > index; --j) {
            canvases_[j] = canvases_[j - 1];
            canvasRootIndex_[j] = canvasRootIndex_[j - 1];
        }
        canvases_[j] = &o;
        canvasRootIndex_[j] = index;
    }
    // A stable insertion sort by sort order: std::stable_sort takes a heap
    // buffer every call, and there are only a few canvases.
    const auto orderOf = [](const SceneObject* o) {
        const Canvas* c = o->GetComponent<Canvas>();
        return c ? c->sortOrder : 0;
    };
    for (size_t i = 1; i < canvases_.size(); ++i) {
        SceneObject* canvas = canvases_[i];
        const int order = orderOf(canvas);
        size_t j = i;
        // The strict comparison keeps equal orders in root order: A, B, C with orders 0, 5, 0
        // become A, C, B, and B is on top.
        for (; j > 0 && orderOf(canvases_[j - 1]) > order; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = canvas;
    }
    const ScreenSize screen = world_.GetScreen();
    for (SceneObject* root : canvases_) {
        Canvas& canvas = *root->GetComponent<Canvas>();
        // The floor of 1 prevents a division by zero or by a negative reference size.
        const float sw = static_cast<float>(screen.width) / std::max(canvas.referenceResolution.x, 1.0f);
        const float sh = static_cast<float>(screen.height) / std::max(canvas.referenceResolution.y, 1.0f);
        const float match = Clamp01(canvas.matchWidthOrHeight);
        // Blending logarithms gives a geometric mean. A 2160 x 1920 screen with a 1080 x 1920
        // reference has ratios 2 and 1; a match of 0.5 gives about 1.414, and a canvas of about
        // 1527 x 1358 units.
        canvas.scale_ = std::exp(std::log(sw) * (1.0f - match) + std::log(sh) * match);
        Node& node = root->GetNode();
        node.SetLocalPosition(Vec3::Zero());
        node.SetLocalRotation(Quat::Identity());
        node.SetLocalScale({canvas.scale_, canvas.scale_, 1.0f});
        const Vec2 size{static_cast<float>(screen.width) / canvas.scale_,
                        static_cast<float>(screen.height) / canvas.scale_};
        LayoutChildren(*root, Vec2{0.0f, 0.0f}, size);
    }
}

// The rectangle is given in the parent node's local units, with rectMin as its lower-left corner
// relative to that node. Inactive children are skipped with their whole subtree, so they cannot be
// hit.
void UiSystem::LayoutChildren(SceneObject& parent, Vec2 rectMin, Vec2 rectSize) {
    for (size_t i = 0; i < parent.Children().size(); ++i) {
        SceneObject& child = *parent.Children()[i];
        if (!child.ActiveSelf()) continue;
        Node& node = child.GetNode();
        UiRect* rect = child.GetComponent<UiRect>();
        if (!rect) {
            // Plain grouping node: its children share the parent's rectangle.
            const Vec3 p = node.LocalPosition();
            // Moves the corner into the group's own units: for a group at x = 100 a corner at 0
            // becomes -100, the same place on screen.
            LayoutChildren(child, rectMin - Vec2{p.x, p.y}, rectSize);
            continue;
        }
        Vec2 size = rect->size;
        if (!rect->followNode) {
            const Vec2 aMin = rectMin + Vec2{rect->anchorMin.x * rectSize.x, rect->anchorMin.y * rectSize.y};
            const Vec2 aMax = rectMin + Vec2{rect->anchorMax.x * rectSize.x, rect->anchorMax.y * rectSize.y};
            // For a parent spanning 0 to 1080, anchors 0 and 1 with a size of -40 give a width of
            // 1040. A pivot of 0.5 lands at 540, so the element runs from 20 to 1060.
            size = (aMax - aMin) + rect->size;
            const Vec2 anchorPoint =
                aMin + Vec2{(aMax.x - aMin.x) * rect->pivot.x, (aMax.y - aMin.y) * rect->pivot.y};
            const Vec2 pivot = anchorPoint + rect->position;
            node.SetLocalPosition({pivot.x, pivot.y, node.LocalPosition().z});
        }
        rect->localSize_ = size;
        const Vec2 localMin{-rect->pivot.x * size.x, -rect->pivot.y * size.y};
        // Screen rectangle: the pivot's pixel position and the scale down the chain.
        float sx = 1.0f, sy = 1.0f;
        // The walk reaches the canvas root, so its scale factor is included and canvas units
        // become pixels.
        for (const SceneObject* o = &child; o; o = o->Parent()) {
            sx *= o->GetNode().LocalScale().x;
            sy *= o->GetNode().LocalScale().y;
        }
        const Vec3 pivotPixels = node.WorldPosition();
        rect->screenRect_ = {pivotPixels.x + localMin.x * sx, pivotPixels.y + localMin.y * sy,
                             size.x * std::fabs(sx), size.y * std::fabs(sy)};
        if (rect->screenRect_.width < 0) rect->screenRect_.width = 0;
        elements_.push_back(rect);
        LayoutChildren(child, localMin, size);
    }
}

UiRect* UiSystem::HitTest(float x, float y) const {
    // The decrement happens inside the test, so the unsigned index visits 0 and then stops; an
    // empty list returns null.
    for (size_t i = elements_.size(); i-- > 0;) {
        UiRect* rect = elements_[i];
        if (rect->raycastTarget && rect->IsActiveAndEnabled() && rect->GetScreenRect().Contains(x, y))
            return rect;
    }
    return nullptr;
}

void UiSystem::Deliver(const PointerEvent& event) {
    auto capture = std::find_if(captures_.begin(), captures_.end(),
                                [&](const Capture& c) { return c.pointerId == event.pointerId; });
    switch (event.kind) {
        case PointerEvent::Kind::Down: {
            if (capture != captures_.end()) captures_.erase(capture);
            UiRect* hit = HitTest(event.x, event.y);
            SceneObject* target = hit ? &hit->GetObject() : nullptr;
            // A press on a label inside a button climbs to the button. If no ancestor has a
            // handler the press ends here, and elements underneath do not get it.
            while (target && !HasEnabledHandler(*target))
                target = target->Parent();
            if (!target) return;
            captures_.push_back({event.pointerId, Ref<SceneObject>(target), paused_});
            ForEachHandler(*target, [&](PointerHandler& h) { h.WhenPointerDown(event); });
            return;
        }
        case PointerEvent::Kind::Move:
            if (capture != captures_.end())
                if (SceneObject* target = capture->target.Get())
                    ForEachHandler(*target, [&](PointerHandler& h) { h.WhenDragged(event); });
            return;
        case PointerEvent::Kind::Up: {
            if (capture == captures_.end()) return;
            SceneObject* target = capture->target.Get();
            // Dropped before the handlers run, so the pointer is already free when they are
            // called.
            captures_.erase(capture);
            if (target) ForEachHandler(*target, [&](PointerHandler& h) { h.WhenPointerUp(event); });
            return;
        }
    }
}

}  // namespace ff
