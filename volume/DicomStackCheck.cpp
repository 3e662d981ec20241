// Checking a stack of DICOM files before it is read; see DicomStackCheck.h.
#include "DicomStackCheck.h"

#include <algorithm>

namespace {

bool componentOf(const DicomHeader& h, ScanComponent& component)
{
    const bool sign = h.pixelRepresentation == 1;
    switch (h.bitsAllocated) {
    case 8: component = sign ? ScanComponent::Int8 : ScanComponent::UInt8; return true;
    case 16: component = sign ? ScanComponent::Int16 : ScanComponent::UInt16; return true;
    case 32: component = sign ? ScanComponent::Int32 : ScanComponent::UInt32; return true;
    default: return false;
    }
}

// The pixel data of an uncompressed file of `size` bytes must hold what its frames announce.
std::string checkNativeData(const DicomFile& file, std::uint64_t size, std::uint64_t frameBytes)
{
    const DicomHeader& h = file.header;
    const std::uint64_t needed = frameBytes * std::uint64_t(std::max<std::int64_t>(1, h.frames));
    const std::uint64_t after = size > h.pixelOffset ? size - h.pixelOffset : 0;
    const std::uint64_t held = std::min(h.pixelLength, after);
    if (held < needed)
        return "'" + file.path + "' ends after " + std::to_string(held) + " of the " +
               std::to_string(needed) + " bytes of pixel data its header announces.";
    return std::string();
}

// Why the file of `size` bytes cannot be read as a part of the stack; empty when it can.
std::string refuseFile(const DicomFile& file, std::uint64_t size, std::uint64_t frameBytes)
{
    const DicomHeader& h = file.header;
    if (h.frames < 1)
        return "'" + file.path + "' announces no frames.";
    if (!h.encapsulated)
        return isNativeSyntax(h.transferSyntax)
                   ? checkNativeData(file, size, frameBytes)
                   : "'" + file.path + "' " + unreadSyntax(h.transferSyntax);
    // A compressed frame takes a fragment at least, and a fragment its 8 bytes of item.
    if (std::uint64_t(h.frames) > size / 8)
        return "'" + file.path + "' announces " + std::to_string(h.frames) +
               " frames, more than its " + std::to_string(size) + " bytes can hold.";
    return std::string();
}

} // namespace

DicomStackCheck checkStack(const std::vector<const DicomFile*>& files,
                           const std::vector<std::uint64_t>& sizes)
{
    DicomStackCheck check;
    const DicomHeader& first = files[0]->header;
    if (first.samplesPerPixel != 1)
        check.refusal =
            "The file holds " + std::to_string(first.samplesPerPixel) +
            " values per voxel (a vector or colour image); only scalar images can be shown.";
    else if (!componentOf(first, check.stored))
        check.refusal = "The file's values of " + std::to_string(first.bitsAllocated) +
                        " bits cannot be shown.";
    const std::uint64_t frameBytes =
        std::uint64_t(first.rows) * std::uint64_t(first.columns) * componentBytes(check.stored);
    for (std::size_t f = 0; f < files.size() && check.refusal.empty(); ++f)
        check.refusal = refuseFile(*files[f], sizes[f], frameBytes);
    return check;
}
