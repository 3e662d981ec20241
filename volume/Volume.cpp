// Volume: construction and reading ".dat" bytes; the samples are brought to 12 bits and
// counted in Preprocess.cpp, files of every kind are opened in VolumeFiles.cpp.
#include "Volume.h"

#include "../core/Console.h"
#include "DatReader.h"

#include <new>

Volume::Volume()
    : voxels(1), width(1), height(1), depth(1),
      histogram(HISTOGRAM_BINS, 0), spacing{1.0, 1.0, 1.0}, loaded(false)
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

bool Volume::loadDat(std::istream& in)
{
    unsigned uWidth = 0, uHeight = 0, uDepth = 0;
    if (!readDatHeader(in, uWidth, uHeight, uDepth)) {
        logFileError("Error loading file.", "The file is shorter than its 6-byte header.");
        return false;
    }

    const std::uint64_t count = datSampleCount(uWidth, uHeight, uDepth);
    const std::uint64_t held = datSamplesHeld(in, count);
    std::string reason = refuseCutDat(held, count);
    if (reason.empty())
        reason = refuseSampleCount(count);
    std::vector<Voxel> vecVoxels;
    if (reason.empty() && !allocateSamples(count, vecVoxels))
        reason = "Not enough memory for the " + std::to_string(count) + " samples it announces.";
    if (!reason.empty()) {
        logFileError("Error loading file.", reason);
        return false;
    }

    // The samples are read straight into the voxels: one buffer, two bytes a grid point.
    readDatSamples(in, reinterpret_cast<std::uint16_t*>(vecVoxels.data()), vecVoxels.size());
    logProgress("File loaded.");
    if (held < count)
        logWarning("The file ends after " + std::to_string(held) + " of " + std::to_string(count) +
                   " samples; the rest are shown as 0.");

    voxels.swap(vecVoxels);
    width = static_cast<int32_t>(uWidth);
    height = static_cast<int32_t>(uHeight);
    depth = static_cast<int32_t>(uDepth);
    // The samples are the file's values in its own order, without orientation.
    geometry = ScanGeometry();
    geometry.fileSize[0] = width;
    geometry.fileSize[1] = height;
    geometry.fileSize[2] = depth;
    prepare();
    return true;
}
