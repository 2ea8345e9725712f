// The lifecycle rules of objects and components: activation, enabling,
// deferred destruction and scene loads.

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/scene/SpawnPool.hpp"
#include "platform/scene/World.hpp"
#include "platform/sequence/SequenceScheduler.hpp"

namespace ff {

// Joins all four lists whatever callbacks_ holds; CompactLists later drops it from those whose bit
// is not set there.
void World::RegisterLists(Component& c) {
    frameList_.push_back(&c);
    stepList_.push_back(&c);
    afterFrameList_.push_back(&c);
    animateList_.push_back(&c);
}

// Runs no callbacks: the tree is only marked and listed here, and BuildAndSwap activates it as a
// separate step.
void World::RegisterTree(SceneObject& root) {
    root.ForEachInTree([this](SceneObject& o) {
        o.attached_ = true;
        for (const auto& c : o.components_)
            RegisterLists(*c);
    });
}

// On an inactive object the component is only listed; Activate creates it when the object becomes
// active.
void World::ComponentAdded(Component& c) {
    RegisterLists(c);
    SceneObject& o = *c.object_;
    if (!o.activeInHierarchy_ || o.destroyRequested_) return;
    c.created_ = true;
    c.WhenCreated();
    // WhenCreated may have disabled the component or deactivated or destroyed its object, so all
    // of it is tested again. It may also have gone live already through EnabledChanged, which
    // created_ allows from the line before the callback; the live_ test then prevents a second
    // WhenActive.
    if (c.enabled_ && !c.live_ && o.activeInHierarchy_ && !o.destroyRequested_) {
        c.live_ = true;
        c.WhenActive();
        QueueStart(c);
    }
}

// Before creation or on an inactive object there is nothing to call: Activate reads enabled_
// later. Disabling leaves the component's routines running, unlike Deactivate.
void World::EnabledChanged(Component& c) {
    SceneObject& o = *c.object_;
    if (!c.created_ || !o.activeInHierarchy_ || o.destroyRequested_) return;
    if (c.enabled_ && !c.live_) {
        // Set before the callback, so that a WhenActive which disables its own component finds it
        // live and gets the matching WhenInactive.
        c.live_ = true;
        c.WhenActive();
        QueueStart(c);
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        c.WhenInactive();
    }
}

void World::ActivationChanged(SceneObject& object) {
    // Nested changes (from callbacks) append after ours and restore the size.
    const size_t begin = scratchObjects_.size();
    object.RefreshActiveInHierarchy(scratchObjects_);
    const size_t end = scratchObjects_.size();
    if (end > begin) {
        // The first entry decides the direction for the whole range. With 5 entries already in use
        // and 3 appended, ours is [5, 8); a nested change works from 8 upwards and shrinks back to
        // 8.
        if (scratchObjects_[begin]->activeInHierarchy_) {
            Activate(begin, end);
        } else {
            Deactivate(begin, end);
        }
    }
    scratchObjects_.resize(begin);
}

void World::Activate(size_t begin, size_t end) {
    // Every component of the subtree is created before any becomes active.
    for (size_t i = begin; i < end; ++i) {
        // Objects and components are reached by index, with the component count read again each
        // round, because callbacks may grow these containers and invalidate iterators.
        SceneObject* o = scratchObjects_[i];
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            // Tested before each component, since the previous one's callback may have deactivated
            // or destroyed the object; its remaining components are then skipped.
            if (!o->activeInHierarchy_ || o->destroyRequested_) break;
            if (!c->created_) {
                c->created_ = true;
                c->WhenCreated();
            }
        }
    }
    for (size_t i = begin; i < end; ++i) {
        SceneObject* o = scratchObjects_[i];
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!o->activeInHierarchy_ || o->destroyRequested_) break;
            if (c->created_ && c->enabled_ && !c->live_) {
                c->live_ = true;
                c->WhenActive();
                QueueStart(*c);
            }
        }
    }
}

void World::Deactivate(size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        SceneObject* o = scratchObjects_[i];
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->live_) {
                c->live_ = false;
                c->WhenInactive();
            }
            // Done for disabled components too, as their routines may still be running, and after
            // WhenInactive, so that routines started there stop as well.
            sequences_->StopAllOf(c);
        }
    }
}

// Two passes, so that each live component in the tree gets WhenInactive before the first
// WhenDestroyed runs. The objects stay allocated until Release.
void World::TearDownCallbacks(SceneObject& root) {
    root.ForEachInTree([](SceneObject& o) {
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->live_) {
                c->live_ = false;
                c->WhenInactive();
            }
        }
    });
    root.ForEachInTree([this](SceneObject& o) {
        // Cleared before WhenDestroyed, so that ComponentAdded and EnabledChanged return early for
        // this object and bring nothing back to life.
        o.activeInHierarchy_ = false;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            // A child and its parent can both be queued, which brings the child here twice;
            // WhenDestroyed must still run only once.
            if (c->dying_) continue;
            sequences_->StopAllOf(c);
            // A component whose object was never active has had no WhenCreated, so it gets no
            // WhenDestroyed either.
            if (c->created_) c->WhenDestroyed();
            c->dying_ = true;
        }
    });
}

void World::Release(SceneObject& root) {
    // A routine never outlives its owner: one started while the tree was torn
    // down (by another routine's clean-up, or from WhenDestroyed) goes now,
    // while its owner still exists, instead of being resumed after it is freed.
    root.ForEachInTree([this](SceneObject& o) {
        for (size_t k = 0; k < o.components_.size(); ++k)
            sequences_->StopAllOf(o.components_[k].get());
    });
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* parent = root.parent_) {
        auto& siblings = parent->children_;
        const auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &root; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        ExtractRoot(root, owned);
    }
    // While the world is being torn down, nothing goes back to a pool.
    if (!owned || tearingDown_) return;  // freed here, subtree and components
    // Spawned copies go back to their pools, also those put under an object that goes.
    ReturnPooledCopies(*owned);
    // The left side of the call is evaluated before its argument, so pool_ is read before
    // ownership moves on.
    if (owned->pool_) owned->pool_->Return(std::move(owned));
}

void World::ReturnPooledCopies(SceneObject& root) {
    auto& children = root.children_;
    // Backwards, because erasing shifts later children down: removing index 2 of 4 moves child 3,
    // already visited, and the next index is 1.
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i]->pool_) {
            std::unique_ptr<SceneObject> copy = std::move(children[i]);
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            // Copies nested in this copy leave first, each for its own pool, so none is stored
            // away inside another.
            ReturnPooledCopies(*copy);
            copy->parent_ = nullptr;
            copy->pool_->Return(std::move(copy));
        } else {
            ReturnPooledCopies(*children[i]);
        }
    }
}

void World::CompactLists() {
    auto without = [](uint8_t bit) {
        return [bit](const Component* c) { return c->dying_ || !(c->callbacks_ & bit); };
    };
    std::erase_if(frameList_, without(kEveryFrame));
    std::erase_if(stepList_, without(kEveryPhysicsStep));
    std::erase_if(afterFrameList_, without(kAfterFrame));
    std::erase_if(animateList_, without(kAnimate));
    std::erase_if(startQueue_, [](const Component* c) { return c->dying_; });
    listsDirty_ = false;
}

void World::FlushDestroyed() {
    // Read once, so that the entries destroyed below and those erased afterwards are judged by the
    // same time. An entry with at = 12.0 stays at 11.9 and is due at 12.0.
    const double now = time_.Now();
    for (const DelayedDestroy& d : delayedDestroys_) {
        if (SceneObject* o = d.object.Get(); o && now >= d.at) Destroy(*o);
    }
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) { return !d.object || now >= d.at; });

    if (destroyQueue_.empty()) {
        if (listsDirty_) CompactLists();
        return;
    }
    // Callbacks first (they may destroy more), then unlink, then free.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (SceneObject* o = destroyQueue_[i].Get()) TearDownCallbacks(*o);
    }
    // The lists hold raw pointers, so dying components must leave them before Release can free
    // anything.
    CompactLists();
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // An entry may already have gone along with a parent released earlier in this loop.
        if (SceneObject* o = destroyQueue_[i].Get()) Release(*o);
    }
    destroyQueue_.clear();
}

// Only notes the name; PerformSceneLoad makes the switch. A later call replaces a name still
// pending, while an unknown name leaves it in place.
bool World::LoadScene(std::string_view name) {
    if (!catalog_.Find(name)) {
        GetLog().Error("No scene named \"" + std::string(name) + "\"");
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

// The caller watches done on the shared request, which PerformSceneLoad sets. An unknown name
// comes back done and failed at once and is not queued.
std::shared_ptr<SceneLoadRequest> World::LoadSceneInBackground(std::string_view name) {
    auto request = std::make_shared<SceneLoadRequest>();
    request->name = std::string(name);
    if (!LoadScene(name)) {
        request->done = true;
        request->failed = true;
        return request;
    }
    pendingRequests_.push_back(request);
    return request;
}

bool World::LoadSceneNow(std::string_view name) {
    const bool ok = BuildAndSwap(name);
    // Carries out the destructions requested while the new scene was activating, before the caller
    // goes on.
    FlushDestroyed();
    return ok;
}

void World::PerformSceneLoad() {
    if (pendingScene_.empty()) return;
    // Taken out before the swap, so that a LoadScene made by a callback during it stays pending
    // for the next call.
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    const bool ok = BuildAndSwap(name);
    for (const auto& request : pendingRequests_) {
        request->done = true;
        // A request overtaken by a later one counts as failed: after asking for A and then B, only
        // B is built, and A ends done and failed.
        request->failed = request->name != name || !ok;
    }
    pendingRequests_.clear();
}

bool World::BuildAndSwap(std::string_view name) {
    const SceneBuilder* builder = catalog_.Find(name);
    if (!builder) {
        GetLog().Error("No scene named \"" + std::string(name) + "\"");
        return false;
    }
    StagedScene staged;
    std::string error;
    // Built to the side first: a builder that fails returns here before any root of the current
    // scene is destroyed.
    if (!(*builder)(*this, staged, error)) {
        GetLog().Error("Scene \"" + std::string(name) + "\" not loaded: " + error);
        return false;
    }
    // The old scene ends completely (callbacks, routines) before the new one starts.
    for (const auto& root : sceneRoots_)
        Destroy(*root);
    FlushDestroyed();
    // Spawners of the new scene reserve afresh; pools of templates gone for good go.
    std::erase_if(pools_, [](const std::unique_ptr<SpawnPool>& p) { return p->Abandoned(); });
    for (const auto& pool : pools_)
        pool->ForgetReservations();
    // Name and settings are in place before Activate, so the first callbacks of the new scene
    // already see them.
    activeScene_ = std::string(name);
    for (const auto& apply : staged.settings)
        apply(*this);

    const size_t begin = scratchObjects_.size();
    for (auto& root : staged.roots) {
        root->parent_ = nullptr;
        root->node_.Moved();
        RegisterTree(*root);
        sceneRoots_.push_back(std::move(root));
        sceneRoots_.back()->RefreshActiveInHierarchy(scratchObjects_);
    }
    const size_t end = scratchObjects_.size();
    // One range over all roots: each root is registered before the first callback, and creation
    // across the whole scene comes before any WhenActive.
    Activate(begin, end);
    scratchObjects_.resize(begin);
    return true;
}

}  // namespace ff
