#pragma once
// The hash of a world's state that recordings store and replays compare:
// the clocks, the random generator, the screen and scene, every object in
// tree order (name, tag, active flags, local pose) with every component's
// enabled flag and registered plain fields (numbers, flags, enums, vectors,
// rotations, colours, texts: health, charge, timers, ...), and the store's
// values. Two runs of the same input differ in it as soon as any of these
// differ. Builds no copies, so taking it costs no heap allocation.

#include <cstdint>

namespace ff {

class World;

uint64_t HashWorldState(World& world);

}  // namespace ff
