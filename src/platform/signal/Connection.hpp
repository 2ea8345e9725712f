#pragma once
// Connection: what subscribing to a signal returns. It owns one subscription
// and removes it when it is destroyed, reset or assigned over, so a component
// that keeps its connections as members cannot forget to unsubscribe, and
// subscribing again through the same member replaces the old subscription.
// Either side may go first: a signal that dies leaves its connections empty.
//
// SlotList is the untyped list behind every signal. Raising walks it in
// subscription order over the length it had when the raise began; removals
// made meanwhile are marked and swept when the outermost raise ends, so a
// raise never allocates and never calls a subscriber removed before its turn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Object.hpp"

namespace ff {

class SlotList;

class [[nodiscard]] Connection {
  public:
    Connection() = default;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    // Unsubscribes now (nothing happens when already empty).
    void Reset();
    // Still subscribed: the signal lives and the subscription was not removed.
    bool IsConnected() const { return list_ != nullptr; }

  private:
    friend class SlotList;
    Connection(SlotList* list, uint32_t id) : list_(list), id_(id) {}

    SlotList* list_ = nullptr;
    uint32_t id_ = 0;
};

// Several connections held together, for a component that keeps listening to
// everything it was handed (earlier enemies included); they all go with it.
class ConnectionList {
  public:
    // Drops entries whose signal is gone, so the list does not only grow.
    void Add(Connection connection);
    void Clear() { connections_.clear(); }
    size_t Count() const { return connections_.size(); }

  private:
    std::vector<Connection> connections_;
};

class SlotList {
  public:
    using ErasedThunk = void (*)();
    struct Slot {
        void* target = nullptr;
        Handle handle;  // set when the target is an Object, so its death is seen
        std::array<unsigned char, 16> callable{};
        ErasedThunk thunk = nullptr;  // null once removed during a raise
        const void* scope = nullptr;  // the world of a per-world signal
        uint32_t id = 0;
        Connection* owner = nullptr;

        bool IsAlive() const { return handle.slot == 0 || Object::Resolve(handle) != nullptr; }
        bool Callable(const void* inScope) const { return thunk && scope == inScope && IsAlive(); }
    };

    SlotList() = default;
    // A copied component does not take its subscribers along.
    SlotList(const SlotList&) {}
    SlotList& operator=(const SlotList&) { return *this; }
    ~SlotList();

    Connection Add(Slot slot);
    // Removes every subscription; their connections become empty.
    void Clear();
    int LiveCount(const void* scope) const;

    // Held for the length of a raise; sweeps removals when the last one ends.
    class Raising {
      public:
        explicit Raising(SlotList& list) : list_(list), count_(list.slots_.size()) { ++list_.raising_; }
        ~Raising();
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
        size_t Count() const { return count_; }
        // A copy: a call may subscribe more and move the list.
        Slot At(size_t i) const { return list_.slots_[i]; }

      private:
        SlotList& list_;
        size_t count_;
    };

  private:
    friend class Connection;
    size_t IndexOf(uint32_t id) const;
    void Remove(uint32_t id);
    void Rebind(uint32_t id, Connection* owner);
    void Drop(size_t index);  // forgets the owner; erases now or after the raise
    void Sweep();

    std::vector<Slot> slots_;
    uint32_t nextId_ = 1;
    int raising_ = 0;
    bool swept_ = true;  // no slot is marked removed
};

}  // namespace ff
