#pragma once
// Turns an anti-aliased coverage bitmap (a rasterised glyph) into a signed
// distance field in place: 128 on the outline, rising inwards and falling
// outwards by 128 / reach per pixel. Partly covered pixels place the outline
// inside themselves, so the field stays sub-pixel exact; the two distance
// transforms are linear in the pixel count (tracing the outlines instead costs
// hundreds of milliseconds for two fonts at start-up).

#include <cstdint>
#include <vector>

namespace ff {

class DistanceField {
  public:
    void Build(std::vector<uint8_t>& pixels, int width, int height, int reach);

  private:
    void Transform2d(std::vector<double>& grid, int width, int height);
    void Transform1d(double* grid, int offset, int stride, int length);

    std::vector<double> outer_, inner_, f_, z_;
    std::vector<int> v_;
};

}  // namespace ff
