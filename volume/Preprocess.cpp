// The second phase of Volume::load(): raw samples to densities and histogram counts, in one
// pass in memory order, with one progress report per z slice.
#include "Volume.h"

#include "../core/Console.h"

#include <array>
#include <iostream>

namespace {

const unsigned MAX_SAMPLE = 4095; // largest 12-bit sample: density 1.0, last histogram bin

// Density of every sample value 0..4095: v / 4095 divided in double, then rounded to float.
// Values above 4095 saturate at 1.0 and are looked up (and counted) as 4095.
const std::array<float, MAX_SAMPLE + 1>& densityTable()
{
    static const std::array<float, MAX_SAMPLE + 1> table = [] {
        std::array<float, MAX_SAMPLE + 1> densities{};
        for (unsigned v = 0; v <= MAX_SAMPLE; ++v)
            densities[v] = static_cast<float>(v / double(MAX_SAMPLE));
        return densities;
    }();
    return table;
}

// Percentage reported after slice z; a single slice is complete at once.
int progressPercent(int z, int depth)
{
    return depth > 1 ? z * 100 / (depth - 1) : 100;
}

} // namespace

void Volume::prepare(const std::vector<uint16_t>& vecData)
{
    const std::array<float, MAX_SAMPLE + 1>& density = densityTable();
    const std::size_t sliceSize = std::size_t(width) * std::size_t(height);
    int32_t* counts = histogram.data();

    for (int z = 0; z < depth; ++z) {
        const uint16_t* in = vecData.data() + z * sliceSize;
        Voxel* out = voxels.data() + z * sliceSize;
        for (std::size_t i = 0; i < sliceSize; ++i) {
            const unsigned v = in[i] > MAX_SAMPLE ? MAX_SAMPLE : in[i];
            out[i].value = density[v];
            ++counts[v];
        }
        std::cout << "\r- Preparing data (" << progressPercent(z, depth) << "%) ..."
                  << std::flush;
    }
    logEmptyLine();
    logProgress("Data prepared.");
}
