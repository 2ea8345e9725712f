#pragma once
// WorldLocals: state a game class shares between its instances, as a static
// member would, but one copy per World, so two worlds in one process (tests,
// the simulator) never see each other's. Each value is made the first time a
// world asks for its type (default-constructed) and goes with the world.
//
//   struct ClashPause { bool isPaused = false; };
//   bool& paused = GetWorld().Locals().Get<ClashPause>().isPaused;

#include <cstddef>
#include <memory>
#include <vector>

namespace ff {

class WorldLocals {
  public:
    WorldLocals() { entries_.reserve(kFirstRoom); }
    WorldLocals(const WorldLocals&) = delete;
    WorldLocals& operator=(const WorldLocals&) = delete;

    template <typename T>
    T& Get() {
        for (Entry& entry : entries_)
            if (entry.key == &kKey<T>) return *static_cast<T*>(entry.value.get());
        entries_.push_back(Entry{&kKey<T>, Value(new T(), [](void* v) { delete static_cast<T*>(v); })});
        return *static_cast<T*>(entries_.back().value.get());
    }

  private:
    // One address per type, the same in every translation unit.
    template <typename T>
    static constexpr char kKey = 0;
    using Value = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        const void* key;
        Value value;
    };
    static constexpr size_t kFirstRoom = 8;
    std::vector<Entry> entries_;
};

}  // namespace ff
