#include "platform/scene/Object.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace ff {

// Single-threaded by design: the whole game runs on one loop.
struct SlotTable {
    using Slot = Object::Slot;
    std::vector<Slot> slots{Slot{}};  // slot 0 is the "not set" handle
    std::vector<uint32_t> free;
    uint32_t live = 0;

    void Publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
};

namespace {

// Never destroyed: objects held in statics may still die (and ask) at exit.
SlotTable& Table() {
    static SlotTable* const table = new SlotTable();
    return *table;
}

}  // namespace

namespace {

Handle TakeSlot(Object* object) {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        t.Publish();
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void FreeSlot(Handle handle) {
    SlotTable& t = Table();
    Object::Slot& s = t.slots[handle.slot];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(handle.slot);
    --t.live;
}

}  // namespace

Object::Object() : handle_(TakeSlot(this)) {}

Object::~Object() {
    FreeSlot(handle_);
}

void Object::RenewHandle() {
    FreeSlot(handle_);
    handle_ = TakeSlot(this);
}

uint32_t Object::LiveCount() {
    return Table().live;
}

void ReportDeadReference(const std::type_info& type, bool wasSet) {
    const char* name = type.name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable) name = readable.get();
#endif
    std::fprintf(stderr, "a reference to %s was followed %s\n", name,
                 wasSet ? "after its target was destroyed" : "but was never set");
    std::fflush(stderr);
    std::abort();
}

}  // namespace ff
