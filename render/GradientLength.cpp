// The gradient's length per sample; see GradientLength.h.
#include "GradientLength.h"

#include <algorithm>
#include <cmath>

namespace {

const float DENSITY_OF_SAMPLE = 1.0f / 4095.0f; // 12-bit samples, densities 0..1

} // namespace

void gradientLengthSlice(const SampleGrid& grid, int z, const float scale[3], int width, int height,
                         std::uint8_t* out)
{
    std::fill(out, out + std::size_t(width) * height, std::uint8_t(0));
    const int n[3] = {grid.count[0], grid.count[1], grid.count[2]};
    if (z >= n[2])
        return;
    const auto at = [&](int x, int y, int k) {
        return float(grid.samples[(std::size_t(k) * n[1] + y) * n[0] + x]);
    };
    // Per axis: the neighbours' indices and how many steps apart they are (2, or 1 at a face,
    // 0 for an axis of one sample).
    const auto neighbours = [](int i, int count, int& low, int& high) {
        low = std::max(i - 1, 0);
        high = std::min(i + 1, count - 1);
        return high - low;
    };
    int z0 = 0, z1 = 0;
    const int zSteps = neighbours(z, n[2], z0, z1);
    for (int y = 0; y < std::min(n[1], height); ++y) {
        int y0 = 0, y1 = 0;
        const int ySteps = neighbours(y, n[1], y0, y1);
        for (int x = 0; x < std::min(n[0], width); ++x) {
            int x0 = 0, x1 = 0;
            const int xSteps = neighbours(x, n[0], x0, x1);
            // Differences over two steps; a one-sided one counts double.
            const float g[3] = {
                xSteps ? (at(x1, y, z) - at(x0, y, z)) * 2.0f / xSteps * scale[0] : 0.0f,
                ySteps ? (at(x, y1, z) - at(x, y0, z)) * 2.0f / ySteps * scale[1] : 0.0f,
                zSteps ? (at(x, y, z1) - at(x, y, z0)) * 2.0f / zSteps * scale[2] : 0.0f};
            const float length =
                std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) * DENSITY_OF_SAMPLE;
            out[std::size_t(y) * width + x] =
                std::uint8_t(std::lround(255.0f * std::sqrt(std::min(length, 1.0f))));
        }
    }
}
