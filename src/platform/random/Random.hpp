#pragma once
// Seedable uniform random numbers: integers in a half-open range, floats in
// a closed range. One engine per world, so runs replay exactly.

#include <cstdint>
#include <random>

namespace ff {

class Random {
  public:
    explicit Random(uint32_t seed = 1) : engine_(seed), seed_(seed) {}
    void Seed(uint32_t seed) {
        engine_.seed(seed);
        seed_ = seed;
        draws_ = 0;
    }
    uint32_t CurrentSeed() const { return seed_; }

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);

    // Numbers drawn from the engine since the seed: with the seed, the whole
    // state of the generator (state hashes compare it).
    uint64_t Draws() const { return draws_; }
    // Draws `count` numbers and forgets them (a replay catching up).
    void Skip(uint64_t count) {
        for (uint64_t i = 0; i < count; ++i)
            Next();
    }

  private:
    uint32_t Next() {
        ++draws_;
        return static_cast<uint32_t>(engine_());
    }

    std::mt19937 engine_;
    uint32_t seed_;
    uint64_t draws_ = 0;
};

}  // namespace ff
