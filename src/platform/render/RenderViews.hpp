#pragma once
// The render pieces of a scene as data: meshes with a replaceable material,
// blob shadows, lines through world points, trails behind moving objects and
// small particle bursts. The renderer reads them; the game only sets them.

#include <array>
#include <memory>
#include <vector>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/SurfaceMaterial.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class MeshView : public Component {
  public:
    static void Describe(TypeBuilder<MeshView>& type);
    MeshShape shape = MeshShape::Sphere;
    Vec3 size = Vec3::One();  // of the unit shape, in the node's units
    Vec3 center;
    std::shared_ptr<const SurfaceMaterial> material;
    // A flash over the material (a struck fighter): 0 none, 1 all flashColor and unlit.
    float flash = 0.0f;
    Rgba flashColor = Rgba::White();

    void SetMaterial(std::shared_ptr<const SurfaceMaterial> m) { material = std::move(m); }
    float Flash() const { return flash; }
};

// A soft dark disc on the ground under its object.
class BlobShadow : public Component {
  public:
    static void Describe(TypeBuilder<BlobShadow>& type);
    float radius = 0.5f;
    float opacity = 0.35f;
    float groundHeight = 0.0f;
};

class LineView : public Component {
  public:
    static void Describe(TypeBuilder<LineView>& type);
    std::vector<Vec3> points;  // world space
    float width = 0.1f;
    Rgba color = Rgba::White();

    void SetPointCount(int count) { points.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    void SetPoint(int index, Vec3 p) {
        if (index >= 0 && static_cast<size_t>(index) < points.size()) points[static_cast<size_t>(index)] = p;
    }
};

// Records its object's path while emitting; each point fades over `time`.
class TrailView : public Component {
  public:
    static void Describe(TypeBuilder<TrailView>& type);
    static constexpr int kMaxPoints = 48;
    float time = 0.25f;
    float width = 0.25f;
    Rgba color{1.0f, 1.0f, 1.0f, 0.8f};
    float minVertexDistance = 0.05f;

    void SetEmitting(bool on) { emitting_ = on; }
    bool IsEmitting() const { return emitting_; }
    // Points still visible, oldest first, with their age 0..1.
    int PointCount() const { return count_; }
    TrailPoint PointAt(int i) const;

  protected:
    void AfterFrame() override;

  private:
    struct Sample {
        Vec3 position;
        double born = 0.0;
    };
    std::array<Sample, kMaxPoints> samples_{};
    int first_ = 0;
    int count_ = 0;
    bool emitting_ = false;
    double now_ = 0.0;
};

// A burst of small glowing particles thrown out when it becomes active.
class ParticleBurst : public Component {
  public:
    static void Describe(TypeBuilder<ParticleBurst>& type);
    static constexpr int kMaxParticles = 64;
    int count = 16;
    float speed = 3.0f;
    float lifetime = 0.45f;
    float gravity = -6.0f;
    float size = 0.12f;
    Rgba color{1.0f, 0.85f, 0.3f, 1.0f};

    int LiveCount() const { return live_; }
    ParticleDraw ParticleAt(int i) const;

  protected:
    void WhenActive() override;
    void EveryFrame() override;

  private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0.0f;
    };
    std::array<Particle, kMaxParticles> particles_{};
    int live_ = 0;
};

}  // namespace ff
