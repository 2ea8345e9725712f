/*
 * Registers the render components and the material with the type registry, and runs the two
 * components that change over time. TrailView samples its node's world position into a fixed ring
 * after a frame, while ParticleBurst fills a fixed array on activation and then moves it frame by
 * frame. Both hand out their state by index with age turned into a fade, and neither accessor
 * checks the index, so callers stay below PointCount or LiveCount.
 */
#include "platform/render/RenderViews.hpp"

#include <algorithm>

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/World.hpp"

namespace ff {

template <>
struct EnumNames<MeshShape> {
    static constexpr const char* name = "shape";
    static constexpr std::pair<std::string_view, MeshShape> values[] = {{"Sphere", MeshShape::Sphere},
                                                                        {"Box", MeshShape::Box},
                                                                        {"Capsule", MeshShape::Capsule},
                                                                        {"Plane", MeshShape::Plane}};
};

void SurfaceMaterial::Describe(TypeBuilder<SurfaceMaterial>& type) {
    type.Field("color", &SurfaceMaterial::color);
    type.Field("rim", &SurfaceMaterial::rim);
    type.Field("emission", &SurfaceMaterial::emission);
}
FF_REGISTER_ASSET(SurfaceMaterial)

void MeshView::Describe(TypeBuilder<MeshView>& type) {
    type.Field("shape", &MeshView::shape);
    type.Field("size", &MeshView::size);
    type.Field("center", &MeshView::center);
    type.Field("material", &MeshView::material);
    type.Field("flashColor", &MeshView::flashColor);
    // Goes through the getter because it is read-only here, though code holding the component can
    // still write the public member.
    type.ReadOnly("flash", &MeshView::Flash);
    type.Operation("SetMaterial", &MeshView::SetMaterial);
}
FF_REGISTER_COMPONENT(MeshView)

void BlobShadow::Describe(TypeBuilder<BlobShadow>& type) {
    type.Field("radius", &BlobShadow::radius);
    type.Field("opacity", &BlobShadow::opacity);
    type.Field("groundHeight", &BlobShadow::groundHeight);
}
FF_REGISTER_COMPONENT(BlobShadow)

void LineView::Describe(TypeBuilder<LineView>& type) {
    type.Field("points", &LineView::points);
    type.Field("width", &LineView::width);
    type.Field("color", &LineView::color);
}
FF_REGISTER_COMPONENT(LineView)

void TrailView::Describe(TypeBuilder<TrailView>& type) {
    type.Field("time", &TrailView::time);
    type.Field("width", &TrailView::width);
    type.Field("color", &TrailView::color);
    type.Field("minVertexDistance", &TrailView::minVertexDistance);
    type.Property("emitting", &TrailView::IsEmitting, &TrailView::SetEmitting);
    type.Operation("SetEmitting", &TrailView::SetEmitting);
}
FF_REGISTER_COMPONENT(TrailView)

void TrailView::AfterFrame() {
    // The clock runs even when nothing is emitted, so points already laid down go on ageing.
    now_ += FrameTime();
    // Forget points that have faded.
    while (count_ > 0 && now_ - samples_[static_cast<size_t>(first_)].born > time) {
        // Samples sit in birth order from first_, so the loop can stop at the first one that is
        // still young enough.
        first_ = (first_ + 1) % kMaxPoints;
        --count_;
    }
    // Comes after the ageing above, so a trail that stops emitting fades out instead of freezing.
    if (!emitting_) return;
    const Vec3 p = GetNode().WorldPosition();
    if (count_ > 0) {
        // The newest sample may have wrapped: first_ 40 with count_ 10 gives (40 + 10 - 1) % 48 =
        // 1.
        const int last = (first_ + count_ - 1) % kMaxPoints;
        if (Distance(samples_[static_cast<size_t>(last)].position, p) < minVertexDistance) return;
    }
    // A full ring gives up its oldest point early, before its time is over, to make room for the
    // new one.
    if (count_ == kMaxPoints) {
        first_ = (first_ + 1) % kMaxPoints;
        --count_;
    }
    samples_[static_cast<size_t>((first_ + count_) % kMaxPoints)] = {p, now_};
    ++count_;
}

TrailPoint TrailView::PointAt(int i) const {
    const Sample& s = samples_[static_cast<size_t>((first_ + i) % kMaxPoints)];
    // A born time 0.1 s back with time 0.25 gives age 0.4. A time of zero counts as fully aged,
    // which avoids the division.
    const float age = time > 0.0f ? static_cast<float>((now_ - s.born) / time) : 1.0f;
    return {s.position, Clamp01(age)};
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& type) {
    type.Field("count", &ParticleBurst::count);
    type.Field("speed", &ParticleBurst::speed);
    type.Field("lifetime", &ParticleBurst::lifetime);
    type.Field("gravity", &ParticleBurst::gravity);
    type.Field("size", &ParticleBurst::size);
    type.Field("color", &ParticleBurst::color);
}
FF_REGISTER_COMPONENT(ParticleBurst)

void ParticleBurst::WhenActive() {
    Random& random = GetRandom();
    // Keeps the index inside particles_: a count of 100 gives 64, a negative one gives none.
    // Activating again overwrites whatever was still alive.
    live_ = std::clamp(count, 0, kMaxParticles);
    const Vec3 origin = GetNode().WorldPosition();
    for (int i = 0; i < live_; ++i) {
        // The y range leans upwards, so most of the burst rises before gravity takes it.
        // Normalizing leaves the speed to the factor below alone.
        const Vec3 dir =
            Normalize(Vec3{random.Range(-1.0f, 1.0f), random.Range(-0.2f, 1.0f), random.Range(-1.0f, 1.0f)});
        particles_[static_cast<size_t>(i)] = {origin, dir * (speed * random.Range(0.5f, 1.0f)), 0.0f};
    }
}

void ParticleBurst::EveryFrame() {
    const float dt = FrameTime();
    for (int i = 0; i < live_; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        // Velocity changes before position, so the move already includes this frame's gravity.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    // All particles start at age 0 and age by the same dt, so they expire together and trimming
    // from the end removes the whole burst.
    while (live_ > 0 && particles_[static_cast<size_t>(live_ - 1)].age >= lifetime)
        --live_;
}

ParticleDraw ParticleBurst::ParticleAt(int i) const {
    const Particle& p = particles_[static_cast<size_t>(i)];
    // At half the lifetime fade is 0.5, which halves the alpha and draws the particle at 0.75 of
    // size; it shrinks to half, not to nothing.
    const float fade = lifetime > 0.0f ? Clamp01(1.0f - p.age / lifetime) : 0.0f;
    Rgba c = color;
    c.a *= fade;
    return {p.position, size * (0.5f + 0.5f * fade), c};
}

}  // namespace ff
