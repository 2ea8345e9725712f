/*
 * Keeps one 32-bit row per layer and writes a pair into both rows, so the order of the two layers
 * does not matter.
 */
#include "platform/physics/CollisionMatrix.hpp"

namespace ff {

CollisionMatrix::CollisionMatrix() {
    rows_.fill(0xFFFFFFFFu);
}

void CollisionMatrix::Set(int a, int b, bool collide) {
    if (!IsLayer(a) || !IsLayer(b)) {
        return;
    }
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    if (collide) {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    } else {
        // Set(9, 8, false) clears bit 8 of row 9 and bit 9 of row 8.
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    }
}

bool CollisionMatrix::Collides(int a, int b) const {
    return IsLayer(a) && IsLayer(b) && (rows_[a] & (1u << b)) != 0;
}

std::uint32_t CollisionMatrix::Row(int layer) const {
    return IsLayer(layer) ? rows_[layer] : 0u;
}

}  // namespace ff
