/*
 * Copies what a world shows into a RenderFrame, in two passes. The first walks the scene objects
 * and appends a draw item for each visible component to lists that were just emptied. The second
 * walks the laid-out UI elements and then the overlay labels, writing through a UiWriter that
 * reuses last frame's entries from the front and cuts off the rest at the end. List order is
 * drawing order for the UI, so the sequence of calls there decides what covers what.
 */
#include "platform/render/RenderGather.hpp"

#include <algorithm>

#include "platform/core/MathHelpers.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderViews.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

namespace {

void AddMesh(const MeshView& view, RenderFrame& frame) {
    // A view without a material falls back to this shared default, which is built once and never
    // changed.
    static const SurfaceMaterial kPlain;
    const SurfaceMaterial& material = view.material ? *view.material : kPlain;
    MeshDraw& d = frame.meshes.emplace_back();
    d.shape = view.shape;
    // The unit shape is sized and shifted by the view's own centre and size first, and only then
    // placed by the node.
    d.model = view.GetNode().LocalToWorld() * Mat4::Trs(view.center, Quat::Identity(), view.size);
    d.color = material.color;
    d.rim = material.rim;
    d.emission = material.emission;
    if (view.flash > 0.0f) {
        const float f = std::min(view.flash, 1.0f);
        // The target takes the mesh's own alpha, so a flash changes the colour but not the
        // transparency. A flash of 0.5 goes halfway to the flash colour and lifts emission to at
        // least 0.5; 3 counts as 1.
        d.color = Lerp(d.color, Rgba{view.flashColor.r, view.flashColor.g, view.flashColor.b, d.color.a}, f);
        d.emission = std::max(d.emission, f);
    }
}

void AddShadow(const BlobShadow& shadow, RenderFrame& frame) {
    Vec3 center = shadow.GetNode().WorldPosition();
    // The shadow follows the node sideways but stays at the ground height, however high the node
    // rises.
    center.y = shadow.groundHeight;
    frame.shadows.push_back({center, shadow.radius, shadow.opacity});
}

void AddTrail(const TrailView& trail, RenderFrame& frame) {
    const int count = trail.PointCount();
    if (count < 2) return;
    // The first index is the size of the shared array before this trail's points go in, so the
    // entry must be pushed ahead of the loop. With 48 points already stored, a trail of 10 gets
    // first 48 and count 10.
    frame.trails.push_back({static_cast<uint32_t>(frame.trailPoints.size()), static_cast<uint32_t>(count),
                            trail.width, trail.color});
    for (int i = 0; i < count; ++i)
        frame.trailPoints.push_back(trail.PointAt(i));
}

void AddParticles(const ParticleBurst& burst, RenderFrame& frame) {
    for (int i = 0; i < burst.LiveCount(); ++i)
        frame.particles.push_back(burst.ParticleAt(i));
}

void GatherWorld(World& world, RenderFrame& frame) {
    world.ForEachObject([&frame](SceneObject& object) {
        if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
        for (const auto& owned : object.Components()) {
            const Component* c = owned.get();
            if (!c->IsEnabled()) continue;
            // Each component is drawn as the first type that matches, so the order of these tests
            // would matter for a class derived from two of them.
            if (const auto* mesh = dynamic_cast<const MeshView*>(c)) {
                AddMesh(*mesh, frame);
            } else if (const auto* shadow = dynamic_cast<const BlobShadow*>(c)) {
                AddShadow(*shadow, frame);
            } else if (const auto* line = dynamic_cast<const LineView*>(c)) {
                // Fewer than two points make no segment, so such a line leaves no entry.
                if (line->points.size() >= 2) frame.AddLine(line->points, line->width, line->color);
            } else if (const auto* trail = dynamic_cast<const TrailView*>(c)) {
                AddTrail(*trail, frame);
            } else if (const auto* burst = dynamic_cast<const ParticleBurst*>(c)) {
                AddParticles(*burst, frame);
            }
        }
    });
}

// Overwrites the frame's UI entries in place, so their strings keep their
// buffers from one frame to the next.
class UiWriter {
  public:
    explicit UiWriter(RenderFrame& frame) : frame_(frame) {}
    // Drops the entries of last frame that this one did not reuse.
    void Finish() { frame_.ui.resize(used_); }

    void Rect(const ScreenRect& r, float cornerRadius, Rgba color) {
        // Invisible or empty rectangles take no entry, which is also how a slider at fraction 0
        // ends up without a fill.
        if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
        UiDraw& d = Next(UiDraw::Kind::Rect);
        // The radius is held to half the shorter side: a fill 10 wide and 20 high gets at most 5,
        // whatever the bar's own radius.
        d.rect = {
            r.x,  r.y, r.width, r.height, std::clamp(cornerRadius, 0.0f, 0.5f * std::min(r.width, r.height)),
            color};
    }

    void Text(const TextLabel& label, const ScreenRect& r, float scale) {
        Rgba color = label.color;
        color.a *= label.opacity;
        if (label.text.empty() || color.a <= 0.0f) return;
        UiDraw& d = Next(UiDraw::Kind::Text);
        UiTextDraw& t = d.text;
        // Assigning into the old string lets it reuse its buffer when the new text fits.
        t.text.assign(label.text);
        t.x = r.x;
        t.y = r.y;
        t.width = r.width;
        t.height = r.height;
        t.size = label.fontSize * scale;
        t.color = color;
        t.align = label.alignment;
        t.bold = label.bold;
        t.outlineColor = label.outlineColor;
        // The outline fades along with the letters, as it has an alpha of its own.
        t.outlineColor.a *= label.opacity;
        t.outlineWidth = label.outlineWidth;
    }

    // An overlay label: rectangles from the top-left turned to the bottom-left.
    void Overlay(const OverlayLabel& label, Rgba contentColor, float screenHeight) {
        // On a screen 720 high, a label at y 10 with height 30 gets its bottom edge at 720 - 10 -
        // 30 = 680.
        const ScreenRect r{label.x, screenHeight - label.y - label.height, label.width, label.height};
        const OverlayStyle& style = label.style;
        // The background goes in first so that it lies under the text, and it is not tinted by the
        // content colour.
        Rect(r, 0.25f * std::min(r.width, r.height), style.background);
        Rgba color = style.color * contentColor;
        if (label.text.empty() || color.a <= 0.0f) return;
        UiTextDraw& t = Next(UiDraw::Kind::Text).text;
        t.text.assign(label.text);
        t.x = r.x;
        t.y = r.y;
        t.width = r.width;
        t.height = r.height;
        t.size = style.fontSize;
        t.color = color;
        t.align = style.alignment;
        t.bold = style.bold;
        // The entry may have held an outlined label last frame, so the outline has to be reset
        // explicitly.
        t.outlineColor = {};
        t.outlineWidth = 0.0f;
    }

  private:
    // Hands out the next entry, growing the list only when last frame's entries are used up.
    // Fields other than the kind keep their old values, so the caller must set each one its kind
    // uses. The reference holds only until the next call, which may move the list.
    UiDraw& Next(UiDraw::Kind kind) {
        if (used_ == frame_.ui.size()) frame_.ui.emplace_back();
        UiDraw& d = frame_.ui[used_++];
        d.kind = kind;
        return d;
    }

    RenderFrame& frame_;
    size_t used_ = 0;
};

// The nearest canvas wins, starting with the object itself and going up through its parents; with
// no canvas, sizes stay at scale 1.
float CanvasScale(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) return canvas->ScaleFactor();
    }
    return 1.0f;
}

void GatherUi(World& world, RenderFrame& frame) {
    UiWriter out(frame);
    for (const UiRect* element : world.GetUi().Elements()) {
        const SceneObject& object = element->GetObject();
        // Elements are as of the frame's layout; something may have gone since.
        if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) continue;
        const ScreenRect& r = element->GetScreenRect();
        const float scale = CanvasScale(object);
        const ButtonWidget* button = object.GetComponent<ButtonWidget>();
        // Only the image below takes this tint; a missing or disabled button leaves its colour
        // unchanged.
        const Rgba tint = button && button->IsEnabled() ? button->CurrentTint() : Rgba::White();
        if (const ImageWidget* image = object.GetComponent<ImageWidget>(); image && image->IsEnabled()) {
            Rgba color = image->color * tint;
            color.a *= image->opacity;
            out.Rect(r, image->cornerRadius * scale, color);
        }
        if (const SliderWidget* slider = object.GetComponent<SliderWidget>(); slider && slider->IsEnabled()) {
            out.Rect(r, slider->cornerRadius * scale, slider->backgroundColor);
            ScreenRect fill = r;
            fill.width *= slider->Fraction();
            out.Rect(fill, slider->cornerRadius * scale, slider->fillColor);
            // A knob a little taller than the bar says it can be dragged, and where it stands.
            if (slider->knobColor.a > 0.0f) {
                const float size = r.height * 1.4f;
                // The knob is centred on the end of the fill. For a bar at x 100, 200 wide and 20
                // high, at fraction 0.25, the size is 28 and x is 100 + 50 - 14 = 136, with 4
                // pixels standing out above and below.
                const ScreenRect knob{r.x + fill.width - size / 2, r.y + (r.height - size) / 2, size, size};
                out.Rect(knob, size / 2, slider->knobColor);
            }
        }
        if (const TextLabel* label = object.GetComponent<TextLabel>(); label && label->IsEnabled()) {
            out.Text(*label, r, scale);
        }
    }
    const UiOverlay& overlay = world.GetUi().Overlay();
    const float height = static_cast<float>(world.GetScreen().height);
    for (size_t i = 0; i < overlay.LabelCount(); ++i)
        out.Overlay(overlay.LabelAt(i), overlay.ContentColor(), height);
    // Must come after the last entry is written, or texts and rectangles of the previous frame
    // would stay in the list.
    out.Finish();
}

}  // namespace

void GatherRenderFrame(World& world, RenderFrame& frame) {
    const ScreenSize screen = world.GetScreen();
    frame.viewportWidth = screen.width;
    frame.viewportHeight = screen.height;
    const Camera* camera = Camera::Main(world);
    frame.camera = camera ? camera->DrawnView() : CameraView{};
    // The UI list is not cleared with the others, since that would destroy the strings whose
    // buffers UiWriter reuses. The point arrays are emptied together with the lines and trails
    // that index into them.
    frame.meshes.clear();
    frame.shadows.clear();
    frame.lines.clear();
    frame.linePoints.clear();
    frame.trails.clear();
    frame.trailPoints.clear();
    frame.particles.clear();
    GatherWorld(world, frame);
    GatherUi(world, frame);
}

}  // namespace ff
