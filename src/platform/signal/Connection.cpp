/*
 * Ties each subscription slot to the Connection that owns it by a pointer in each direction, and
 * keeps both right when either side moves, resets or dies. SlotList::Add makes the pair, a moved
 * Connection has its slot pointed at the new address through Rebind, and Reset and Clear both end
 * in Drop, which erases the slot or, during a raise, marks it for Sweep.
 */
#include "platform/signal/Connection.hpp"

#include <algorithm>

namespace ff {

Connection::Connection(Connection&& other) noexcept : list_(other.list_), id_(other.id_) {
    other.list_ = nullptr;
    if (list_) list_->Rebind(id_, this);
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    list_ = other.list_;
    id_ = other.id_;
    other.list_ = nullptr;
    if (list_) list_->Rebind(id_, this);
    return *this;
}

void Connection::Reset() {
    if (SlotList* list = list_) {
        list_ = nullptr;
        list->Remove(id_);
    }
}

void ConnectionList::Add(Connection connection) {
    std::erase_if(connections_, [](const Connection& c) { return !c.IsConnected(); });
    connections_.push_back(std::move(connection));
}

SlotList::~SlotList() {
    // A Connection may outlive its list; with list_ nulled, its later Reset does nothing instead
    // of reaching into a destroyed list.
    for (Slot& slot : slots_)
        if (slot.owner) slot.owner->list_ = nullptr;
}

Connection SlotList::Add(Slot slot) {
    if (raising_ == 0) {
        // Subscribers that died without unsubscribing are forgotten here.
        for (size_t i = slots_.size(); i-- > 0;)
            if (!slots_[i].IsAlive()) Drop(i);
    }
    slot.id = nextId_++;
    // After id 4294967295 the counter wraps to 0, which is skipped because an empty Connection
    // carries it.
    if (nextId_ == 0) nextId_ = 1;
    slot.owner = nullptr;
    slots_.push_back(slot);
    Connection connection(this, slot.id);
    slots_.back().owner = &connection;
    return connection;  // if moved rather than elided, the move rebinds the owner
}

void SlotList::Clear() {
    // Backwards, so an erase shifts only slots already dropped.
    for (size_t i = slots_.size(); i-- > 0;)
        Drop(i);
}

int SlotList::LiveCount(const void* scope) const {
    int n = 0;
    for (const Slot& slot : slots_)
        n += slot.Callable(scope) ? 1 : 0;
    return n;
}

size_t SlotList::IndexOf(uint32_t id) const {
    // A slot marked during a raise counts as absent; slots_.size() means not found.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].id == id && slots_[i].thunk) return i;
    return slots_.size();
}

void SlotList::Remove(uint32_t id) {
    const size_t i = IndexOf(id);
    if (i < slots_.size()) Drop(i);
}

void SlotList::Rebind(uint32_t id, Connection* owner) {
    const size_t i = IndexOf(id);
    if (i < slots_.size()) slots_[i].owner = owner;
}

void SlotList::Drop(size_t index) {
    Slot& slot = slots_[index];
    if (slot.owner) slot.owner->list_ = nullptr;
    slot.owner = nullptr;
    if (raising_ > 0) {
        // Indices must hold until the raise is over.
        slot.thunk = nullptr;
        swept_ = false;
        return;
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SlotList::Sweep() {
    std::erase_if(slots_, [](const Slot& s) { return s.thunk == nullptr; });
    swept_ = true;
}

SlotList::Raising::~Raising() {
    // With a raise inside a raise the counter goes 2, 1, 0, and only the step to 0 may sweep.
    if (--list_.raising_ == 0 && !list_.swept_) list_.Sweep();
}

}  // namespace ff
