#pragma once
// Seedable uniform random numbers: integers in a half-open range, floats in
// a closed range. One engine per world, so runs replay exactly.

#include <cstdint>
#include <random>

namespace ff {

class Random {
  public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);

  private:
    std::mt19937 engine_;
};

}  // namespace ff
