// Loading scan files and DICOM data: the file's values read, mapped to 12-bit samples and
// brought to the standard orientation.
#include "Volume.h"

#include "../core/Console.h"
#include "ScanFile.h"

#include <cmath>
#include <iomanip>
#include <new>
#include <sstream>

namespace {

// A value of the mapping line: integers as integers, others with up to seven digits.
std::string valueText(double value)
{
    std::ostringstream text;
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        text << static_cast<long long>(value);
    else
        text << std::setprecision(7) << value;
    return text.str();
}

// The record of a scan's samples: the file's sizes and axes, and how its values were mapped.
ScanGeometry scanGeometryOf(const ScanData& scan, const AxisOrder& order,
                            const SampleMapping& mapping)
{
    ScanGeometry geometry;
    geometry.oriented = true;
    geometry.order = order;
    geometry.mapping = mapping;
    geometry.hounsfield = scan.hounsfield;
    for (int a = 0; a < 3; ++a) {
        geometry.fileSize[a] = scan.size[a];
        geometry.spacing[a] = scan.spacing[a];
        // A place that is not finite (a damaged header) counts as none.
        geometry.origin[a] = std::isfinite(scan.origin[a]) ? scan.origin[a] : 0.0;
        for (int p = 0; p < 3; ++p)
            geometry.direction[p][a] = scan.direction[p][a];
    }
    const bool integral =
        scan.component != ScanComponent::Float32 && scan.component != ScanComponent::Float64;
    geometry.wholeValues = integral && scan.rescale.slope == std::floor(scan.rescale.slope) &&
                           scan.rescale.intercept == std::floor(scan.rescale.intercept);
    return geometry;
}

} // namespace

void Volume::loadScan(const std::string& path, FileKind kind, int series)
{
    // 16-bit values of one volume in the standard orientation are read straight into the
    // voxels; anything else into a buffer of the file's values, reordered into them after.
    ScanData scan;
    std::vector<Voxel> vecVoxels;
    std::vector<unsigned char> vecValues;
    bool direct = false;
    const auto buffer = [&](const ScanData& info, std::uint64_t bytes) -> unsigned char* {
        const std::uint64_t count = std::uint64_t(info.size[0]) * info.size[1] * info.size[2];
        direct = componentBytes(info.component) == sizeof(Voxel) &&
                 isStandardOrder(nearestStandardOrder(info.direction));
        if (direct)
            return allocateSamples(count, vecVoxels)
                       ? reinterpret_cast<unsigned char*>(vecVoxels.data())
                       : nullptr;
        try {
            vecValues.resize(bytes);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return vecValues.data();
    };
    std::vector<std::string> warnings;
    const std::string reason = readScan(path, kind, series, scan, buffer, warnings);
    if (!reason.empty()) {
        logFileError("Error loading file.", reason);
        return;
    }
    logProgress("File loaded.");
    for (const std::string& warning : warnings)
        logWarning(warning);
    if (scan.inverted)
        logProgress("The image is MONOCHROME1 (its lowest value white): shown inverted.");
    if (scan.volumes > 1)
        logProgress("The file holds " + std::to_string(scan.volumes) +
                    " volumes; the first is shown.");

    const std::uint64_t count = std::uint64_t(scan.size[0]) * scan.size[1] * scan.size[2];
    const void* values = direct ? static_cast<const void*>(vecVoxels.data()) : vecValues.data();
    SampleMapping mapping = chooseMapping(scan.component, values, count, scan.rescale, largest);
    // Labels kept as they are have no brightness to invert.
    mapping.inverted = scan.inverted && (mapping.mapped || largest == MAX_SAMPLE);
    if (mapping.mapped)
        logProgress("Mapping values " + valueText(mapping.lo) + " .. " + valueText(mapping.hi) +
                    " to 0 .. 4095");
    const AxisOrder order = nearestStandardOrder(scan.direction);
    if (!direct && !allocateSamples(count, vecVoxels)) {
        logFileError("Error loading file.",
                     "Not enough memory for the " + std::to_string(count) + " samples it holds.");
        return;
    }
    // NaN and infinities, which every sample would misstate, are kept apart for the readout; a
    // file whose list cannot be had is shown without it.
    std::vector<SpecialValue> special;
    if (mapping.nonFinite) {
        try {
            special = specialValuesOf(scan.component, values, scan.size, order, scan.rescale);
        } catch (const std::bad_alloc&) {
            logWarning("Not enough memory to tell NaN and infinite values apart in the readout.");
        }
    }
    // In place for values read straight into the voxels: each is read before it is written.
    if (!direct || mapping.mapped || mapping.inverted || !mapping.rescale.identity())
        reorderSamples(scan.component, values, scan.size, order, mapping,
                       reinterpret_cast<std::uint16_t*>(vecVoxels.data()));
    vecValues = std::vector<unsigned char>(); // before the histogram: one copy at a time

    voxels.swap(vecVoxels);
    specialValues.swap(special);
    width = static_cast<int32_t>(scan.size[order.source[0]]);
    height = static_cast<int32_t>(scan.size[order.source[1]]);
    depth = static_cast<int32_t>(scan.size[order.source[2]]);
    for (int a = 0; a < 3; ++a)
        spacing[a] = scan.spacing[order.source[a]];
    geometry = scanGeometryOf(scan, order, mapping);
    fileLabels = std::move(scan.labels);
    prepare();
}
