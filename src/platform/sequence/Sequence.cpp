/*
 * Ties a routine to its owner's scheduler: starting it claims a slot, each wait suspends that
 * slot, and the promise's destructor gives it back, whether the routine finished or was stopped.
 */
#include "platform/sequence/Sequence.hpp"

#include "platform/scene/Component.hpp"
#include "platform/scene/World.hpp"
#include "platform/sequence/SequenceScheduler.hpp"

namespace ff {

Sequence Sequence::promise_type::get_return_object() {
    scheduler = &owner->GetWorld().Sequences();
    slot = scheduler->Register(Handle::from_promise(*this), owner);
    return Sequence(scheduler->HandleOf(slot));
}

Sequence::promise_type::~promise_type() {
    if (scheduler) scheduler->Unregister(slot);
}

void WaitAwaiter::await_suspend(Sequence::Handle handle) const noexcept {
    Sequence::promise_type& p = handle.promise();
    p.scheduler->Suspend(p.slot, kind, seconds);
}

}  // namespace ff
