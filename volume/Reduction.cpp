// Reduced copies of a volume: the factors and the averaging.
#include "Reduction.h"

#include <algorithm>

namespace {

// a / b rounded up, for positive a and b.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

std::uint64_t sampleCount(const std::array<int, 3>& count)
{
    return std::uint64_t(count[0]) * std::uint64_t(count[1]) * std::uint64_t(count[2]);
}

} // namespace

Factors reductionFactors(const std::array<int, 3>& count, int maxSize, std::uint64_t maxTexels)
{
    maxSize = std::max(maxSize, 1);
    maxTexels = std::max<std::uint64_t>(maxTexels, 1);
    Factors factor;
    for (int a = 0; a < 3; ++a)
        factor[a] = int(ceilDiv(std::max(count[a], 1), maxSize));
    std::array<int, 3> reduced = reducedCounts(count, factor);
    // Beyond 1 sample in all, some axis holds more than one, and the widest does.
    while (sampleCount(reduced) > maxTexels) {
        const int a = int(std::max_element(reduced.begin(), reduced.end()) - reduced.begin());
        // The smallest factor that leaves one sample fewer along a.
        factor[a] = int(ceilDiv(count[a], reduced[a] - 1));
        reduced[a] = int(ceilDiv(count[a], factor[a]));
    }
    return factor;
}

std::array<int, 3> reducedCounts(const std::array<int, 3>& count, const Factors& factor)
{
    return {int(ceilDiv(count[0], factor[0])), int(ceilDiv(count[1], factor[1])),
            int(ceilDiv(count[2], factor[2]))};
}

std::vector<std::uint16_t> averageSamples(const SampleGrid& grid, const Factors& factor)
{
    const std::array<int, 3> n = reducedCounts(grid.count, factor);
    const std::int64_t width = grid.count[0], height = grid.count[1], depth = grid.count[2];
    std::vector<std::uint16_t> reduced(sampleCount(n));
    std::uint16_t* next = reduced.data();
    // One reduced row at a time: the sums of its blocks gather the input rows of its y and z
    // range, so that every input row is read once, from start to end.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(n[0]));
    for (std::int64_t k = 0; k < n[2]; ++k) {
        const std::int64_t z0 = k * factor[2], z1 = std::min(z0 + factor[2], depth);
        for (std::int64_t j = 0; j < n[1]; ++j) {
            const std::int64_t y0 = j * factor[1], y1 = std::min(y0 + factor[1], height);
            std::fill(sums.begin(), sums.end(), 0);
            for (std::int64_t z = z0; z < z1; ++z)
                for (std::int64_t y = y0; y < y1; ++y) {
                    const std::uint16_t* row = grid.samples + (z * height + y) * width;
                    for (std::int64_t i = 0; i < n[0]; ++i) {
                        const std::int64_t x1 = std::min((i + 1) * factor[0], width);
                        std::uint64_t sum = 0;
                        for (std::int64_t x = i * factor[0]; x < x1; ++x)
                            sum += row[x];
                        sums[std::size_t(i)] += sum;
                    }
                }
            const std::int64_t rowsAndSlices = (y1 - y0) * (z1 - z0);
            for (std::int64_t i = 0; i < n[0]; ++i) {
                const std::uint64_t samples = std::uint64_t(
                    std::min<std::int64_t>(factor[0], width - i * factor[0]) * rowsAndSlices);
                *next++ = std::uint16_t((sums[std::size_t(i)] + samples / 2) / samples);
            }
        }
    }
    return reduced;
}
