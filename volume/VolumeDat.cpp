// Loading ".dat" data: the bytes of a stream, and a file with the spacing of its companion
// ".ini".
#include "Volume.h"

#include "../core/Console.h"
#include "../core/RegularFile.h"
#include "DatReader.h"
#include "SpacingFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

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

void Volume::loadDatFile(const std::string& path)
{
    const std::string notFile = refuseUnlessReadableFile(path);
    if (!notFile.empty()) {
        logFileError("Error loading file.", notFile);
        return;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        logFileError("Error loading file.", std::strerror(errno)); // the system's reason
        return;
    }
    if (!loadDat(file))
        return;
    const std::string iniPath = companionIniPath(path);
    spacing = spacingValues(readSpacing(iniPath), iniPath);
    std::copy(spacing.begin(), spacing.end(), geometry.spacing);
}
