#pragma once
// Which of the 32 layers meet which: a symmetric 32x32 table of bits.

#include <array>
#include <cstdint>

namespace ff {

class CollisionMatrix {
  public:
    static constexpr int kLayers = 32;

    CollisionMatrix();  // every layer meets every layer

    // Layers outside 0..31 are ignored by Set and meet nothing in Collides.
    void Set(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    // Bit i set: the layer meets layer i.
    std::uint32_t Row(int layer) const;

    static bool IsLayer(int layer) { return layer >= 0 && layer < kLayers; }

  private:
    std::array<std::uint32_t, kLayers> rows_;
};

}  // namespace ff
