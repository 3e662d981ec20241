// The second phase of Volume::load(): raw samples brought to 12 bits and counted in the
// histogram, in one pass in memory order, with a progress report per z slice (per tenth in a
// log).
#include "Volume.h"

#include "../core/Console.h"
#include "../core/Progress.h"

#include <algorithm>

namespace {

// Percentage reported after slice z; a single slice is complete at once.
int progressPercent(int z, int depth)
{
    return depth > 1 ? z * 100 / (depth - 1) : 100;
}

} // namespace

void Volume::prepare()
{
    const std::size_t sliceSize = std::size_t(width) * std::size_t(height);
    int64_t* counts = histogram.data();
    const bool toTerminal = stdoutIsTerminal();
    int reported = -1; // the last percentage written

    for (int z = 0; z < depth; ++z) {
        Voxel* slice = voxels.data() + z * sliceSize;
        for (std::size_t i = 0; i < sliceSize; ++i) {
            // Values above 4095 have density 1.0 and count as 4095.
            const std::uint16_t v = std::min<std::uint16_t>(slice[i].sample, MAX_SAMPLE);
            slice[i].sample = v;
            ++counts[v];
        }
        const int percent = progressPercent(z, depth);
        if (percentReportDue(percent, reported, toTerminal)) {
            printInPlace("\r- Preparing data (" + std::to_string(percent) + "%) ...");
            reported = percent;
        }
    }
    logEmptyLine();
    logProgress("Data prepared.");
    loaded = true;
}
