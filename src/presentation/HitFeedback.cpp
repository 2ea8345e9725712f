/*
 * Turns the fight's hit and knockout events into camera shake, mesh flashes and a hit-stop. Both
 * event handlers check the settings and go through Kick, which records the shake and the flash
 * entries; AfterFrame then counts these down and writes the camera offset and each mesh's flash. A
 * new shake replaces the running one rather than adding to it, and a mesh has at most one flash
 * entry.
 */
#include "presentation/HitFeedback.hpp"

#include <algorithm>
#include <cmath>

#include "common/FightEvents.hpp"
#include "common/GameSettings.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderViews.hpp"
#include "platform/scene/World.hpp"
#include "platform/time/Time.hpp"

namespace ff {

namespace {
// Two unrelated rates, so the shake wanders instead of swinging on a line.
constexpr float kShakeRateX = 47.0f;
constexpr float kShakeRateY = 61.0f;
constexpr size_t kMostFlashes = 48;
}  // namespace

void HitFeedback::Describe(TypeBuilder<HitFeedback>& type) {
    type.Field("camera", &HitFeedback::camera);
    type.Field("heavyHit", &HitFeedback::heavyHit);
    type.Field("shake", &HitFeedback::shake);
    type.Field("shakeTime", &HitFeedback::shakeTime);
    type.Field("knockoutShake", &HitFeedback::knockoutShake);
    type.Field("knockoutShakeTime", &HitFeedback::knockoutShakeTime);
    type.Field("flash", &HitFeedback::flash);
    type.Field("knockoutFlash", &HitFeedback::knockoutFlash);
    type.Field("flashTime", &HitFeedback::flashTime);
    type.Field("hitStop", &HitFeedback::hitStop);
    type.ReadOnly("shaking", &HitFeedback::IsShaking);
}
FF_REGISTER_COMPONENT(HitFeedback)

void HitFeedback::WhenActive() {
    hitConnection = FightEvents::HitHandler.Subscribe(GetWorld(), this, &HitFeedback::OnHit);
    knockoutConnection = FightEvents::KnockoutHandler.Subscribe(GetWorld(), this, &HitFeedback::OnKnockout);
}

void HitFeedback::BeforeFirstFrame() {
    if (!camera) camera = GetObject().GetComponent<Camera>();
    if (!camera) camera = Camera::Main(GetWorld());
    flashes_.reserve(kMostFlashes);
    found_.reserve(kMostFlashes);
}

// Read at each event, so turning effects off blocks new ones while a running shake or flash still
// fades out.
bool HitFeedback::On() const {
    return GameSettings::HitFeedbackOn(GetWorld().GetStore());
}

void HitFeedback::OnHit(SceneObject& struck, int32_t dmg) {
    if (dmg >= heavyHit && On()) Kick(struck, shake, shakeTime, flash);
}

void HitFeedback::OnKnockout(SceneObject& struck) {
    if (!On()) return;
    Kick(struck, knockoutShake, knockoutShakeTime, knockoutFlash);
    if (hitStop > 0.0f) GetWorld().GetTime().Hold(hitStop);
}

// A stronger kick takes over a weaker one still running, never the reverse.
void HitFeedback::Kick(SceneObject& struck, float amplitude, float time, float flashStrength) {
    // What is left of the running shake: 0.12 with 0.15 s of 0.3 s to go counts as 0.06, so a new
    // 0.05 is ignored; with 0.1 s to go it counts as 0.04 and 0.05 takes over.
    const float running = shakeTotal_ > 0.0f ? amplitude_ * shakeLeft_ / shakeTotal_ : 0.0f;
    if (amplitude >= running && time > 0.0f) {
        amplitude_ = amplitude;
        shakeTotal_ = time;
        shakeLeft_ = time;
        shakeClock_ = 0.0f;
    }
    found_.clear();
    struck.GetComponentsInChildren(found_);
    for (MeshView* mesh : found_) {
        auto it = std::find_if(flashes_.begin(), flashes_.end(),
                               [&](const Flash& f) { return f.mesh.Get() == mesh; });
        if (it == flashes_.end()) {
            // The list stays within its reserved room. Later meshes are still tried, as they may
            // already have an entry.
            if (flashes_.size() == kMostFlashes) continue;
            it = flashes_.insert(flashes_.end(), Flash{mesh, 0.0f, 0.0f});
        }
        // The same fading rule as for the shake; the floor avoids dividing by a flashTime of 0. A
        // new entry has strength 0, so it takes the flash.
        if (flashStrength >= it->strength * it->left / std::max(flashTime, 1e-6f)) {
            it->strength = flashStrength;
            it->left = flashTime;
        }
        mesh->flash = std::max(mesh->flash, flashStrength);
    }
}

void HitFeedback::AfterFrame() {
    // Real time: the shake and the flash play on through a hit-stop.
    const float seconds = GetTime().RealFrameTime();
    UpdateShake(seconds);
    UpdateFlashes(seconds);
}

void HitFeedback::UpdateShake(float seconds) {
    if (!camera) return;
    if (shakeLeft_ <= 0.0f) {
        camera->shakeOffset = Vec3::Zero();
        return;
    }
    // shakeTotal_ cannot be 0 here: Kick sets it together with shakeLeft_, and only from a time
    // above 0.
    const float strength = amplitude_ * shakeLeft_ / shakeTotal_;
    camera->shakeOffset = {strength * std::sin(kShakeRateX * shakeClock_),
                           strength * std::sin(kShakeRateY * shakeClock_ + 1.0f), 0.0f};
    shakeClock_ += seconds;
    shakeLeft_ -= seconds;
}

void HitFeedback::UpdateFlashes(float seconds) {
    for (size_t i = 0; i < flashes_.size();) {
        Flash& f = flashes_[i];
        f.left -= seconds;
        MeshView* mesh = f.mesh.Get();
        if (mesh) mesh->flash = f.left > 0.0f ? f.strength * f.left / flashTime : 0.0f;
        // Entries whose mesh is gone or whose time is up are replaced by the last one. The index
        // then stays put, so the moved entry is updated in this pass too.
        if (!mesh || f.left <= 0.0f) {
            f = flashes_.back();
            flashes_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace ff
