// Opening a data set's file of any kind: ".dat" with its companion ".ini", scan files and
// DICOM folders and files.
#include "Volume.h"

#include "../core/Console.h"
#include "../core/RegularFile.h"
#include "DatReader.h"
#include "ScanFile.h"
#include "SpacingFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <new>
#include <sstream>

namespace {

bool isDatName(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".dat";
}

// Whether the file is exactly as long as the ".dat" header at its start announces.
bool isExactDat(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned uWidth = 0, uHeight = 0, uDepth = 0;
    return readDatHeader(file, uWidth, uHeight, uDepth) &&
           regularFileSize(path) ==
               DAT_HEADER_BYTES + sizeof(std::uint16_t) * datSampleCount(uWidth, uHeight, uDepth);
}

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

void Volume::load(const std::string& path, int series)
{
    logProgress("Loading file '" + path + "' ... ");
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        if (isDatName(path))
            logFileError("Error loading file.", "'" + path + "' is a folder, not a file.");
        else
            loadScan(path, FileKind::Dicom, series);
        return;
    }
    const FileKind kind = recogniseFile(path);
    if (kind == FileKind::Dat) {
        loadDatFile(path);
        return;
    }
    if (kind != FileKind::Unknown) {
        loadScan(path, kind, series);
        return;
    }
    // ".dat" has no signature: a file of another name opens as one only when its size is
    // exactly what its header announces. A file that cannot be read is refused with the
    // system's reason, not taken for one of no known format.
    std::string reason = refuseUnlessReadableFile(path);
    if (reason.empty() && isExactDat(path))
        loadDatFile(path);
    else
        logFileError("Error loading file.",
                     reason.empty() ? "The file is not in a format this program reads." : reason);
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
    SampleMapping mapping = chooseMapping(scan.component, values, count, scan.rescale);
    mapping.inverted = scan.inverted;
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
    prepare();
}
