// Reading a stack's frames; see DicomFrames.h.
#include "DicomFrames.h"

#include "../core/Console.h"
#include "../core/Progress.h"
#include "../core/RegularFile.h"
#include "DatReader.h"
#include "DicomHeader.h"
#include "DicomPlacement.h"
#include "DicomRle.h"
#include "Isolated.h"
#include "StoredValues.h"

#include <gdcmImageReader.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

const std::string RLE_LOSSLESS = "1.2.840.10008.1.2.5";

// The encapsulated pixel data of a file, from its pixel data's value to its end, checked: every
// length within the file (the library that decodes them allocates each announced length before
// reading it) and, in RLE, enough data (a run of two bytes gives at most 128). `fragments`
// receives each fragment's place in `tail`.
std::string readEncapsulated(const DicomFile& file, std::uint64_t frameBytes,
                             std::vector<unsigned char>& tail,
                             std::vector<std::pair<std::size_t, std::size_t>>& fragments)
{
    const DicomHeader& h = file.header;
    const std::uint64_t size = regularFileSize(file.path);
    const std::uint64_t needed = frameBytes * std::uint64_t(std::max<std::int64_t>(1, h.frames));
    const std::uint64_t after = size > h.pixelOffset ? size - h.pixelOffset : 0;
    try {
        tail.resize(std::size_t(after));
    } catch (const std::bad_alloc&) {
        return "Not enough memory to read '" + file.path + "'.";
    }
    const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    const long long got = fd < 0 ? -1 : readFileAt(fd, tail.data(), after, h.pixelOffset);
    const int error = errno;
    if (fd >= 0)
        close(fd);
    if (got != (long long)after)
        return "'" + file.path +
               "' cannot be read: " + (got < 0 ? std::strerror(error) : "it ended early") + ".";
    std::uint64_t fragmentBytes = 0;
    fragments.clear();
    const std::string reason =
        checkEncapsulatedData(tail.data(), tail.size(), h, fragmentBytes, &fragments);
    if (!reason.empty())
        return "'" + file.path + "': " + reason;
    if (h.transferSyntax == RLE_LOSSLESS && needed / 64 > fragmentBytes)
        return "'" + file.path + "' holds " + std::to_string(fragmentBytes) +
               " bytes of RLE data, too few for the " + std::to_string(needed) +
               " bytes of pixel data its header announces.";
    return std::string();
}

// Where each of a file's frames goes: its index in the file and its slot in the stack.
using Slots = std::vector<std::pair<std::int64_t, unsigned char*>>;

std::string readNativeFrames(const DicomFile& file, const Slots& slots, std::uint64_t frameBytes)
{
    const DicomHeader& h = file.header;
    const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "'" + file.path + "' cannot be opened: " + std::strerror(errno) + ".";
    std::string reason;
    for (const auto& slot : slots) {
        const long long got = readFileAt(fd, slot.second, frameBytes,
                                         h.pixelOffset + std::uint64_t(slot.first) * frameBytes);
        if (got != (long long)frameBytes) {
            reason = "'" + file.path +
                     "' cannot be read: " + (got < 0 ? std::strerror(errno) : "it ended early") +
                     ".";
            break;
        }
        if (h.bigEndian)
            swapValueBytes(slot.second, frameBytes / std::size_t(h.bitsAllocated / 8),
                           std::size_t(h.bitsAllocated / 8));
    }
    close(fd);
    return reason;
}

// RLE frames, one fragment each, decoded here.
std::string readRleFrames(const DicomFile& file, const Slots& slots, std::uint64_t frameBytes)
{
    std::vector<unsigned char> tail;
    std::vector<std::pair<std::size_t, std::size_t>> fragments;
    std::string reason = readEncapsulated(file, frameBytes, tail, fragments);
    if (!reason.empty())
        return reason;
    const std::int64_t frames = std::max<std::int64_t>(1, file.header.frames);
    if (std::int64_t(fragments.size()) != frames)
        return "'" + file.path + "' holds " + std::to_string(fragments.size()) +
               " fragments of RLE data for its " + std::to_string(frames) + " frames.";
    const int bytes = file.header.bitsAllocated / 8;
    for (const auto& slot : slots) {
        const auto& fragment = fragments[std::size_t(slot.first)];
        reason = decodeRleFrame(tail.data() + fragment.first, fragment.second, frameBytes / bytes,
                                bytes, slot.second);
        if (!reason.empty())
            return "'" + file.path + "', frame " + std::to_string(slot.first + 1) + ": " + reason;
    }
    return std::string();
}

// Other compressed files, checked here and decoded by the toolkit's DICOM library, all of them
// in one child process, their frames written to their slots in `stack`.
std::string decodeFrames(const std::vector<const DicomFile*>& files,
                         const std::vector<Slots>& slots, std::uint64_t frameBytes,
                         unsigned char* stack, std::uint64_t stackBytes)
{
    if (files.empty())
        return std::string();
    {
        std::vector<unsigned char> tail;
        std::vector<std::pair<std::size_t, std::size_t>> fragments;
        for (const DicomFile* file : files) {
            const std::string reason = readEncapsulated(*file, frameBytes, tail, fragments);
            if (!reason.empty())
                return reason;
        }
    }
    const std::string step = "Decoding DICOM images";
    reportProgress(step, 0, files.size());
    char none = 0;
    const std::string reason = runIsolated(
        &none, sizeof none, stack, stackBytes,
        [&](void*) {
            std::vector<char> decoded;
            for (std::size_t f = 0; f < files.size(); ++f) {
                const DicomFile& file = *files[f];
                const std::string syntax = transferSyntaxName(file.header.transferSyntax);
                const std::uint64_t allBytes =
                    frameBytes * std::uint64_t(std::max<std::int64_t>(1, file.header.frames));
                gdcm::ImageReader reader;
                reader.SetFileName(file.path.c_str());
                if (!reader.Read())
                    return "'" + file.path + "' cannot be decoded (" + syntax + ").";
                const gdcm::Image& image = reader.GetImage();
                if (image.GetBufferLength() != allBytes)
                    return "'" + file.path + "' decodes to " +
                           std::to_string(image.GetBufferLength()) + " bytes, not the " +
                           std::to_string(allBytes) + " its header announces.";
                decoded.resize(std::size_t(allBytes));
                if (!image.GetBuffer(decoded.data()))
                    return "The pixel data of '" + file.path + "' in " + syntax +
                           " cannot be decoded.";
                // Each frame straight into its slot of the stack in this viewer's memory.
                for (const auto& slot : slots[f])
                    if (!sendIsolatedValues(std::uint64_t(slot.second - stack),
                                            decoded.data() + std::uint64_t(slot.first) * frameBytes,
                                            frameBytes))
                        return std::string("The decoded images cannot be handed over.");
                reportIsolatedProgress(f + 1);
            }
            return std::string();
        },
        std::chrono::minutes(5),
        [&](std::uint64_t done) { reportProgress(step, done, files.size()); });
    if (!reason.empty())
        logEmptyLine(); // ends the progress line the failure cut short
    return reason;
}

// Memory for `bytes` bytes beside what is held already, or why not.
std::string holdBytes(std::vector<unsigned char>& values, std::uint64_t bytes)
{
    const std::uint64_t memory = physicalMemory();
    if (memory && bytes > memory / 2)
        return "Reading the series needs more than the " + std::to_string(memory / (1024 * 1024)) +
               " MiB of memory this machine has.";
    try {
        values.resize(std::size_t(bytes));
    } catch (const std::bad_alloc&) {
        return "Not enough memory for the series' " + std::to_string(bytes) + " bytes.";
    }
    return std::string();
}

bool decodedByToolkit(const DicomFile& file)
{
    return file.header.encapsulated && file.header.transferSyntax != RLE_LOSSLESS;
}

// Every frame of the stack as stored, into its slot of `stack` (frameBytes each, in the order
// of `frames`), its bits kept.
std::string readFrames(const std::vector<const DicomFile*>& files,
                       const std::vector<DicomFrame>& frames, std::uint64_t frameBytes,
                       ScanComponent stored, unsigned char* stack)
{
    std::vector<Slots> perFile(files.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        perFile[frames[i].file].push_back({frames[i].index, stack + i * frameBytes});
    std::vector<const DicomFile*> decoded;
    std::vector<Slots> decodedSlots;
    for (std::size_t f = 0; f < files.size(); ++f)
        if (decodedByToolkit(*files[f])) {
            decoded.push_back(files[f]);
            decodedSlots.push_back(perFile[f]);
        }
    // The child hands back the whole stack: it goes first, the others fill their slots after.
    std::string reason =
        decodeFrames(decoded, decodedSlots, frameBytes, stack, frameBytes * frames.size());
    if (!reason.empty())
        return reason;
    const std::string step = "Reading DICOM images";
    const std::size_t toRead = files.size() - decoded.size();
    std::size_t done = 0;
    reportProgress(step, 0, toRead);
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (decodedByToolkit(*files[f]))
            continue;
        reason = files[f]->header.encapsulated
                     ? readRleFrames(*files[f], perFile[f], frameBytes)
                     : readNativeFrames(*files[f], perFile[f], frameBytes);
        if (!reason.empty()) {
            logEmptyLine(); // ends the progress line the failure cut short
            return reason;
        }
        reportProgress(step, ++done, toRead);
    }
    const DicomHeader& first = files[0]->header;
    keepStoredBits(stack, frameBytes / componentBytes(stored) * frames.size(), stored,
                   first.bitsStored, first.highBit);
    return std::string();
}

// The sizes of the frames as stored (in the file's units where rescaled) and of the grid shown,
// checked before anything is computed from them; `gridBytes` receives the grid's bytes.
std::string checkStackSizes(const DicomHeader& first, std::size_t frames, ScanComponent stored,
                            const ScanData& scan, std::uint64_t& gridBytes)
{
    std::uint64_t stackBytes = 0;
    const std::int64_t stackSize[3] = {first.columns, first.rows, std::int64_t(frames)};
    const std::string reason = checkScanSizes(scan, gridBytes);
    if (!reason.empty())
        return reason;
    if (!scanBytes(stackSize, 1, std::max(componentBytes(stored), componentBytes(scan.component)),
                   stackBytes))
        return SIZES_CANNOT_BE_HELD;
    return std::string();
}

// The frames read as stored (`storedCopy`, of the first file's size each) onto the grid of
// `gridCount` values: each in the file's units where their rescales differ, then resampled where
// they lie off the grid.
std::string framesToGrid(const DicomPlacement& placement, const DicomHeader& first,
                         ScanComponent stored, std::vector<unsigned char>& storedCopy,
                         std::uint64_t gridCount, const ScanData& scan, const ScanBuffer& buffer)
{
    const std::vector<DicomFrame>& frames = placement.frames;
    const std::uint64_t area = std::uint64_t(first.rows) * std::uint64_t(first.columns);
    const std::uint64_t frameBytes = area * componentBytes(stored);
    const std::size_t valueBytes = componentBytes(scan.component);
    const bool uniform = sameRescale(frames);
    std::vector<unsigned char> rescaled;
    unsigned char* grid = nullptr;
    if (!uniform) {
        std::string reason = placement.resampled
                                 ? holdBytes(rescaled, area * frames.size() * valueBytes)
                                 : takeScanBuffer(scan, gridCount, valueBytes, buffer, grid);
        if (!reason.empty())
            return reason;
        unsigned char* into = placement.resampled ? rescaled.data() : grid;
        for (std::size_t i = 0; i < frames.size(); ++i)
            rescaleValues(stored, storedCopy.data() + i * frameBytes, area, frames[i].rescale,
                          scan.component, into + i * area * valueBytes);
        if (!placement.resampled)
            return std::string();
        storedCopy = std::vector<unsigned char>(); // one copy at a time
    }
    const std::string reason = takeScanBuffer(scan, gridCount, valueBytes, buffer, grid);
    if (!reason.empty())
        return reason;
    resampleSlices(scan.component, uniform ? storedCopy.data() : rescaled.data(), first.columns,
                   first.rows, placement.places, placement.grid, grid);
    return std::string();
}

} // namespace

std::string readStackFrames(const std::vector<const DicomFile*>& files,
                            const DicomPlacement& placement, ScanComponent stored,
                            const ScanData& scan, const ScanBuffer& buffer)
{
    const std::vector<DicomFrame>& frames = placement.frames;
    const DicomHeader& first = files[0]->header;
    const std::uint64_t area = std::uint64_t(first.rows) * std::uint64_t(first.columns);
    const std::uint64_t frameBytes = area * componentBytes(stored);
    std::uint64_t gridBytes = 0;
    std::string reason = checkStackSizes(first, frames.size(), stored, scan, gridBytes);
    if (!reason.empty())
        return reason;

    // The frames as stored, in their order along the normal: straight in the volume's buffer
    // when nothing is to be done to them but keeping their bits.
    const bool direct = sameRescale(frames) && !placement.resampled;
    std::vector<unsigned char> storedCopy;
    unsigned char* stack = nullptr;
    reason = direct
                 ? takeScanBuffer(scan, area * frames.size(), componentBytes(stored), buffer, stack)
                 : holdBytes(storedCopy, frameBytes * frames.size());
    if (!reason.empty())
        return reason;
    if (!direct)
        stack = storedCopy.data();
    reason = readFrames(files, frames, frameBytes, stored, stack);
    if (!reason.empty() || direct)
        return reason;
    return framesToGrid(placement, first, stored, storedCopy,
                        gridBytes / componentBytes(scan.component), scan, buffer);
}
