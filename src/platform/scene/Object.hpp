#pragma once
// Base of everything a handle can refer to (scene objects and components).
// Each live Object owns a slot in one process-wide table; a slot's generation
// grows when its object dies, so a stale handle never finds a newer object.

#include <cstdint>
#include <typeinfo>

namespace ff {

struct Handle {
    uint32_t slot = 0;  // 0 means "not set"
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }

    // The live object a handle names, or nullptr when it is gone (or never
    // was). Inline: every reference between components goes through it.
    static Object* Resolve(Handle handle) {
        if (handle.slot == 0 || handle.slot >= slotCount_) return nullptr;
        const Slot& s = slots_[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static uint32_t LiveCount();
    // Slots the table holds: every handle's slot is below this.
    static uint32_t SlotCount() { return slotCount_; }

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

  protected:
    // A new handle for an object reused as if new: handles to what it was go stale.
    void RenewHandle();

  private:
    // The table's slots as Resolve reads them; the table sets these when it grows.
    inline static const Slot* slots_ = nullptr;
    inline static uint32_t slotCount_ = 0;
    friend struct SlotTable;

    Handle handle_;
};

// A reference was followed (-> or *) to a target that is gone, or was never
// set: writes which, naming the type, and stops (debug builds check this).
[[noreturn]] void ReportDeadReference(const std::type_info& type, bool wasSet);

}  // namespace ff
