// Volume: the 1 x 1 x 1 start state, the sample buffer sized for a load, and the samples of any
// load brought to 12 bits and counted in the histogram (prepare), in one pass in memory order
// with a progress report per z slice (per tenth in a log). The loads are in VolumeLoad.cpp,
// VolumeDat.cpp and VolumeScan.cpp.
#include "Volume.h"

#include "../core/Console.h"
#include "../core/Progress.h"

#include <algorithm>
#include <new>

namespace {

// Percentage reported after slice z; a single slice is complete at once.
int progressPercent(int z, int depth)
{
    return depth > 1 ? z * 100 / (depth - 1) : 100;
}

} // namespace

Volume::Volume()
    : voxels(1), width(1), height(1), depth(1),
      histogram(HISTOGRAM_BINS, 0), spacing{1.0, 1.0, 1.0}, loaded(false), largest(MAX_SAMPLE)
{
}

// Sizes the buffer for `count` samples, all 0; false when the memory cannot be had. This is the
// one place that catches: a header may announce any count, and that must never end the program.
bool Volume::allocateSamples(std::uint64_t count, std::vector<Voxel>& vecVoxels)
{
    try {
        vecVoxels.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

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
            const std::uint16_t v = std::uint16_t(std::min<unsigned>(slice[i].sample, largest));
            slice[i].sample = v;
            ++counts[std::min<unsigned>(v, MAX_SAMPLE)];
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
