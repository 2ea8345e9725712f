/*
 * Hands each Object a slot and generation on construction and takes the slot back on destruction,
 * so a handle can be checked without touching the object it names. Freed slots are reused, last
 * freed first. ReportDeadReference prints the type and aborts when a reference leads nowhere.
 */
#include "platform/scene/Object.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace ff {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Single-threaded by design: the whole game runs on one loop.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the "not set" handle
    std::vector<uint32_t> free;
    uint32_t live = 0;
};

// Never destroyed: objects held in statics may still die (and ask) at exit.
SlotTable& Table() {
    static SlotTable* const table = new SlotTable();
    return *table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[handle_.slot];
    s.object = nullptr;
    // Handle {5, 1} goes stale here: slot 5 moves to generation 2, and the next object to take it
    // gets {5, 2}.
    ++s.generation;
    t.free.push_back(handle_.slot);
    --t.live;
}

Object* Object::Resolve(Handle handle) {
    if (handle.slot == 0) return nullptr;
    const SlotTable& t = Table();
    if (handle.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() {
    return Table().live;
}

void ReportDeadReference(const std::type_info& type, bool wasSet) {
    const char* name = type.name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The readable name is allocated with malloc, hence std::free; name points into it, so it must
    // live until the message is printed.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable) name = readable.get();
#endif
    std::fprintf(stderr, "a reference to %s was followed %s\n", name,
                 wasSet ? "after its target was destroyed" : "but was never set");
    // abort need not flush streams, so the message goes out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace ff
