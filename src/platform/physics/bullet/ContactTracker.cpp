/*
 * Finds the pairs of bodies that started to touch in a step. It reduces Bullet's manifolds to
 * sorted pair keys and walks them beside the pairs remembered from earlier steps, which are sorted
 * too: a key missing there is a begin and gets its contact points. A pair that stops touching is
 * remembered for a limited number of steps, so a short gap does not count as a new contact.
 */
#include "platform/physics/bullet/ContactTracker.hpp"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/bullet/BulletConvert.hpp"
#include "platform/physics/bullet/LayerPairFilter.hpp"

namespace ff {

// Room for a crowded scene's touching pairs, so steps do not allocate.
ContactTracker::ContactTracker() {
    constexpr size_t kPairs = 128;
    touches_.reserve(kPairs);
    previous_.reserve(kPairs);
    current_.reserve(kPairs);
    begins_.reserve(kPairs);
}

void ContactTracker::Update(btDispatcher& dispatcher, std::span<const std::uint32_t> generations) {
    touches_.clear();
    const int count = dispatcher.getNumManifolds();
    btPersistentManifold* const* manifolds = count > 0 ? dispatcher.getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = manifolds[i];
        // Bullet can keep a manifold while two bounds overlap, so one without points is no touch.
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const int slot0 = ObjectTag::Slot(*object0);
        const int slot1 = ObjectTag::Slot(*object1);
        // A negative slot cannot index a body, and equal slots are two parts of the same one.
        if (slot0 < 0 || slot1 < 0 || slot0 == slot1) {
            continue;
        }
        const bool trigger = !object0->hasContactResponse() || !object1->hasContactResponse();
        touches_.push_back({{std::min(slot0, slot1), std::max(slot0, slot1), trigger}, i});
    }
    // Sorting puts a pair's manifolds side by side and gives the merge below its order.
    std::sort(touches_.begin(), touches_.end());

    begins_.clear();
    current_.clear();
    std::size_t before = 0;
    // If kGraceSteps were 2, a pair last touching in step 10 would be kept through 11 and 12 and
    // dropped in 13 unless it touches again in that step, which begins nothing.
    const auto carryOver = [this](const Tracked& old) {
        if (old.missedSteps < kGraceSteps) {
            current_.push_back({old.key, old.missedSteps + 1});
        }
    };
    // Remembered pairs 1-2 and 3-5 against touches 3-5 and 4-6, all of one kind: 1-2 is carried
    // over, 3-5 goes on and 4-6 begins.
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
        // Carried and touching pairs are appended in key order, so the list is already sorted when
        // it becomes previous_. The zero restarts the count of missed steps.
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
    // The point limit covers the whole pair: a later manifold adds points only while the earlier
    // ones have left room.
    for (int p = 0; p < manifold->getNumContacts() && begin.pointCount < ContactBegin::kMaxPoints; ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        // The manifold's world points are from before this step moved the bodies:
        // place the local points with the poses the step ended with.
        Vec3 on0 = FromBt(manifold->getBody0()->getWorldTransform() * point.m_localPointA);
        Vec3 on1 = FromBt(manifold->getBody1()->getWorldTransform() * point.m_localPointB);
        const Vec3 normalOn1 = FromBt(point.m_normalWorldOnB);
        const float sweptRadius = static_cast<float>(manifold->getBody0()->getCcdSweptSphereRadius());
        if (point.m_localPointA.isZero() && sweptRadius > 0.0f) {
            // A swept (predictive) contact holds the centre of the sweeping sphere
            // where it meets the other body; the touch is one radius further on.
            on1 = on1 - normalOn1 * sweptRadius;
            on0 = on1;
        }
        ContactPoint& out = begin.points[static_cast<std::size_t>(begin.pointCount++)];
        out.onA = swapped ? on1 : on0;
        out.onB = swapped ? on0 : on1;
        // The normal points from b towards a. Bullet's points from its second body to its first,
        // so it turns round when the two are exchanged.
        out.normal = swapped ? -normalOn1 : normalOn1;
        out.distance = Dot(on0 - on1, normalOn1);
    }
}

// Erasing leaves the other pairs in order, which the merge in Update relies on.
void ContactTracker::Forget(int slot) {
    std::erase_if(previous_, [slot](const Tracked& t) { return t.key.low == slot || t.key.high == slot; });
}

}  // namespace ff
