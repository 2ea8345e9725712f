/*
 * Replaces a coverage bitmap by a signed distance field. Build seeds one grid for the distance to
 * the shape and one for the distance to the background, Transform2d spreads each over columns and
 * then rows, and the difference of their roots becomes the byte. The scratch vectors are members,
 * so one object can be reused for many bitmaps, but not by two threads at once.
 */
#include "platform/render/gl/DistanceField.hpp"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {
constexpr double kInf = 1e20;
}  // namespace

void DistanceField::Build(std::vector<uint8_t>& pixels, int width, int height, int reach) {
    const size_t n = pixels.size();
    outer_.resize(n);
    inner_.resize(n);
    const auto longest = static_cast<size_t>(std::max(width, height));
    f_.resize(longest);
    v_.resize(longest);
    // One longer than the others, since k parabolas have k + 1 borders.
    z_.resize(longest + 1);
    for (size_t i = 0; i < n; ++i) {
        const double a = pixels[i] / 255.0;
        // Seeds are squared distances. Coverage 0.25 gives outer 0.0625 and inner 0, which places
        // the outline 0.25 pixels away.
        outer_[i] = a >= 1.0 ? 0.0 : a <= 0.0 ? kInf : std::pow(std::max(0.0, 0.5 - a), 2.0);
        inner_[i] = a >= 1.0 ? kInf : a <= 0.0 ? 0.0 : std::pow(std::max(0.0, a - 0.5), 2.0);
    }
    Transform2d(outer_, width, height);
    Transform2d(inner_, width, height);
    const double scale = 128.0 / reach;
    for (size_t i = 0; i < n; ++i) {
        const double outside = std::sqrt(outer_[i]) - std::sqrt(inner_[i]);
        // The 0.5 rounds to nearest. With reach 8 the scale is 16, so a pixel 2 outside becomes
        // 96.
        pixels[i] = static_cast<uint8_t>(std::clamp(128.0 - outside * scale + 0.5, 0.0, 255.0));
    }
}

void DistanceField::Transform2d(std::vector<double>& grid, int width, int height) {
    // Squared distances add up per axis, so a pass over rows on top of the column results gives
    // the true 2D distance.
    for (int x = 0; x < width; ++x)
        Transform1d(grid.data(), x, width, height);
    for (int y = 0; y < height; ++y)
        Transform1d(grid.data(), y * width, 1, width);
}

// Squared distance to the nearest zero along one row or column: the lower
// envelope of parabolas (Felzenszwalb and Huttenlocher).
void DistanceField::Transform1d(double* grid, int offset, int stride, int length) {
    const auto at = [](auto& values, int i) -> auto& {
        return values[static_cast<size_t>(i)];
    };
    // Copied first, because the result is written over the same grid cells.
    for (int q = 0; q < length; ++q)
        at(f_, q) = grid[offset + q * stride];
    v_[0] = 0;
    z_[0] = -kInf;
    z_[1] = kInf;
    for (int q = 1, k = 0; q < length; ++q) {
        double cut = 0;
        do {
            const int r = at(v_, k);
            // Where the parabolas rooted at q and r cross. If that is not beyond the start of r's
            // stretch, r is hidden and dropped. The cut stays above the -kInf in z_[0], so the
            // first entry is never popped past.
            cut = (at(f_, q) - at(f_, r) + q * q - r * r) / (2.0 * (q - r));
        } while (cut <= at(z_, k) && --k > -1);
        ++k;
        at(v_, k) = q;
        at(z_, k) = cut;
        at(z_, k + 1) = kInf;
    }
    for (int q = 0, k = 0; q < length; ++q) {
        while (at(z_, k + 1) < q)
            ++k;
        const int r = at(v_, k);
        grid[offset + q * stride] = at(f_, r) + (q - r) * (q - r);
    }
}

}  // namespace ff
