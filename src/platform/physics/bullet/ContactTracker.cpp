#include "platform/physics/bullet/ContactTracker.hpp"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/bullet/BulletConvert.hpp"
#include "platform/physics/bullet/LayerPairFilter.hpp"

namespace ff {

void ContactTracker::Update(btDispatcher& dispatcher, std::span<const std::uint32_t> generations) {
    touches_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const int slot0 = ObjectTag::Slot(*object0);
        const int slot1 = ObjectTag::Slot(*object1);
        if (slot0 < 0 || slot1 < 0 || slot0 == slot1) {
            continue;
        }
        const bool trigger = !object0->hasContactResponse() || !object1->hasContactResponse();
        touches_.push_back({{std::min(slot0, slot1), std::max(slot0, slot1), trigger}, i});
    }
    std::sort(touches_.begin(), touches_.end());

    begins_.clear();
    current_.clear();
    std::size_t before = 0;
    const auto carryOver = [this](const Tracked& old) {
        if (old.missedSteps < kGraceSteps) {
            current_.push_back({old.key, old.missedSteps + 1});
        }
    };
    for (std::size_t i = 0; i < touches_.size();) {
        const PairKey key = touches_[i].key;
        std::size_t end = i + 1;
        while (end < touches_.size() && touches_[end].key == key) {
            ++end;
        }
        while (before < previous_.size() && previous_[before].key < key) {
            carryOver(previous_[before++]);
        }
        const bool wasTouching = before < previous_.size() && previous_[before].key == key;
        if (wasTouching) {
            ++before;
        } else {
            ContactBegin& begin = begins_.emplace_back();
            begin.a = {static_cast<std::uint32_t>(key.low), generations[static_cast<std::size_t>(key.low)]};
            begin.b = {static_cast<std::uint32_t>(key.high), generations[static_cast<std::size_t>(key.high)]};
            begin.trigger = key.trigger;
            for (std::size_t t = i; t < end; ++t) {
                AddPoints(begin, dispatcher, touches_[t].manifold);
            }
        }
        current_.push_back({key, 0});
        i = end;
    }
    while (before < previous_.size()) {
        carryOver(previous_[before++]);
    }
    std::swap(previous_, current_);
}

void ContactTracker::AddPoints(ContactBegin& begin, btDispatcher& dispatcher, int index) const {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(index);
    // Bullet's body order within a manifold is arbitrary; ours puts the lower slot first.
    const bool swapped = ObjectTag::Slot(*manifold->getBody0()) != static_cast<int>(begin.a.index);
    const btCollisionObject& body0 = *manifold->getBody0();
    for (int p = 0; p < manifold->getNumContacts() && begin.pointCount < ContactBegin::kMaxPoints; ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        Vec3 on0 = FromBt(point.getPositionWorldOnA());
        Vec3 on1 = FromBt(point.getPositionWorldOnB());
        const Vec3 normalOn1 = FromBt(point.m_normalWorldOnB);
        // A swept (predictive) contact of a continuous body has no point on
        // its own shape and puts the swept sphere's centre at the time of
        // impact on the other body; move both where the sphere meets it.
        if (point.m_localPointA.isZero() && body0.getCcdSweptSphereRadius() > 0.0f) {
            on1 = on1 - normalOn1 * body0.getCcdSweptSphereRadius();
            on0 = on1;
        }
        ContactPoint& out = begin.points[static_cast<std::size_t>(begin.pointCount++)];
        out.onA = swapped ? on1 : on0;
        out.onB = swapped ? on0 : on1;
        out.normal = swapped ? -normalOn1 : normalOn1;
        out.distance = point.getDistance();
    }
}

void ContactTracker::Forget(int slot) {
    std::erase_if(previous_, [slot](const Tracked& t) { return t.key.low == slot || t.key.high == slot; });
}

}  // namespace ff
