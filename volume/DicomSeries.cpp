// Gathering and reading DICOM series and multi-frame files; see DicomSeries.h.
#include "DicomSeries.h"

#include "../core/RegularFile.h"
#include "DicomHeader.h"
#include "Isolated.h"

#include <gdcmImageReader.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <numeric>

namespace {

const std::size_t FIRST_READ = 16 * 1024; // header bytes read at first; doubled as needed
const std::string RLE_LOSSLESS = "1.2.840.10008.1.2.5";

struct File {
    std::string path;
    DicomHeader header;
};

// Reads up to `count` bytes at `offset`; the number read, or -1.
long long readAt(int fd, unsigned char* to, std::uint64_t count, std::uint64_t offset)
{
    std::uint64_t done = 0;
    while (done < count) {
        const ssize_t n =
            pread(fd, to + done, std::size_t(std::min<std::uint64_t>(count - done, 1 << 30)),
                  off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::uint64_t(n);
    }
    return (long long)done;
}

// The header of the file at path, read in growing pieces up to its pixel data.
DicomParse readHeader(const std::string& path, DicomHeader& header, std::string& reason)
{
    reason = refuseUnlessRegularFile(path);
    if (!reason.empty())
        return DicomParse::Broken;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "'" + path + "' cannot be opened: " + std::strerror(errno) + ".";
        return DicomParse::Broken;
    }
    const std::uint64_t size = regularFileSize(path);
    std::vector<unsigned char> bytes;
    DicomParse status = DicomParse::NeedMore;
    for (std::uint64_t want = std::min<std::uint64_t>(FIRST_READ, size);
         status == DicomParse::NeedMore; want = std::min<std::uint64_t>(want * 4, size)) {
        bytes.resize(std::size_t(want));
        const long long got = readAt(fd, bytes.data(), want, 0);
        if (got < 0) {
            reason = "'" + path + "' cannot be read: " + std::strerror(errno) + ".";
            status = DicomParse::Broken;
            break;
        }
        status = parseDicomHeader(bytes.data(), std::size_t(got), std::uint64_t(got) >= size,
                                  header, reason);
        if (std::uint64_t(got) >= size && status == DicomParse::NeedMore)
            status = DicomParse::NotDicom;
    }
    close(fd);
    return status;
}

// What kind of object a DICOM file without an image is, for the refusal.
std::string objectKind(const DicomHeader& header)
{
    static const struct {
        const char* prefix;
        const char* kind;
    } KINDS[] = {
        {"1.2.840.10008.5.1.4.1.1.481.3", "an RT structure set"},
        {"1.2.840.10008.5.1.4.1.1.481.5", "an RT plan"},
        {"1.2.840.10008.5.1.4.1.1.481.4", "an RT treatment record"},
        {"1.2.840.10008.5.1.4.1.1.88.", "a structured report"},
        {"1.2.840.10008.5.1.4.1.1.9.", "a waveform"},
        {"1.2.840.10008.5.1.4.1.1.11.", "a presentation state"},
        {"1.2.840.10008.5.1.4.1.1.66.4", "a segmentation"},
        {"1.2.840.10008.5.1.4.1.1.104.", "an encapsulated document"},
        {"1.2.840.10008.1.3.10", "a directory"},
    };
    for (const auto& entry : KINDS)
        if (header.sopClass.compare(0, std::strlen(entry.prefix), entry.prefix) == 0)
            return entry.kind;
    return "an object";
}

// The image files of the folder, screened, grouped by series.
std::map<std::string, std::vector<File>> seriesOfFolder(const std::string& folder)
{
    std::map<std::string, std::vector<File>> series;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        File file{it->path().string(), DicomHeader()};
        std::string reason;
        if (readHeader(file.path, file.header, reason) == DicomParse::Complete &&
            isDicomImage(file.header))
            series[file.header.seriesUid.empty() ? file.path : file.header.seriesUid].push_back(
                file);
    }
    return series;
}

std::int64_t framesOf(const std::vector<File>& files)
{
    std::int64_t frames = 0;
    for (const File& file : files)
        frames += std::max<std::int64_t>(1, file.header.frames);
    return frames;
}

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

// One frame to read: its file, its index in that file, its place along the normal and the
// place of its first value (its Image Position).
struct Frame {
    std::size_t file;
    std::int64_t index;
    double position;
    std::array<double, 3> place;
};

double dot(const double a[3], const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Places every frame along the normal: per-frame positions, RT dose offsets, even steps from the
// header's spacing, or the single frames' positions.
std::vector<Frame> placeFrames(const std::vector<File>& files, const double normal[3], double& step)
{
    std::vector<Frame> frames;
    const DicomHeader& first = files[0].header;
    step = first.sliceSpacing > 0.0     ? first.sliceSpacing
           : first.sliceThickness > 0.0 ? first.sliceThickness
                                        : 1.0;
    if (files.size() == 1 && first.frames > 1) {
        const double start = dot(normal, first.position);
        const bool perFrame = std::int64_t(first.framePositions.size()) == first.frames;
        bool offsets = std::int64_t(first.frameOffsets.size()) == first.frames;
        for (double offset : first.frameOffsets)
            offsets = offsets && std::isfinite(offset);
        for (std::int64_t k = 0; k < first.frames; ++k) {
            const double position = perFrame  ? dot(normal, first.framePositions[std::size_t(k)])
                                    : offsets ? start + first.frameOffsets[std::size_t(k)]
                                              : start + double(k) * step;
            std::array<double, 3> place = first.position;
            if (perFrame)
                place = first.framePositions[std::size_t(k)];
            else
                for (int p = 0; p < 3; ++p)
                    place[p] += normal[p] * (position - start);
            frames.push_back({0, k, position, place});
        }
    } else {
        for (std::size_t i = 0; i < files.size(); ++i)
            frames.push_back(
                {i, 0, dot(normal, files[i].header.position), files[i].header.position});
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Frame& a, const Frame& b) { return a.position < b.position; });
    return frames;
}

// Evenly spaced positions, or frames are missing; the step between them.
std::string checkSpacing(const std::vector<Frame>& frames, double& step)
{
    if (frames.size() < 2)
        return std::string();
    double smallest = std::numeric_limits<double>::infinity(), largest = 0.0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const double gap = frames[i].position - frames[i - 1].position;
        smallest = std::min(smallest, gap);
        largest = std::max(largest, gap);
    }
    if (!(smallest > 1e-6))
        return "The series holds two slices at the same position.";
    if (largest > 1.5 * smallest)
        return "The series misses slices: its positions are not evenly spaced.";
    step = (frames.back().position - frames.front().position) / double(frames.size() - 1);
    return std::string();
}

// The pixel data must hold what the frames announce, before anything is allocated: uncompressed
// ones as many bytes, compressed ones fragments that lie within the file (see
// checkEncapsulatedData) and, in RLE, enough of them: a run of two bytes gives at most 128.
std::string checkPixelData(const File& file, std::uint64_t frameBytes)
{
    const DicomHeader& h = file.header;
    const std::uint64_t size = regularFileSize(file.path);
    const std::uint64_t needed = frameBytes * std::uint64_t(std::max<std::int64_t>(1, h.frames));
    const std::uint64_t after = size > h.pixelOffset ? size - h.pixelOffset : 0;
    if (!h.encapsulated) {
        const std::uint64_t held = std::min(h.pixelLength, after);
        if (held < needed)
            return "'" + file.path + "' ends after " + std::to_string(held) + " of the " +
                   std::to_string(needed) + " bytes of pixel data its header announces.";
        return std::string();
    }
    std::vector<unsigned char> tail;
    try {
        tail.resize(std::size_t(after));
    } catch (const std::bad_alloc&) {
        return "Not enough memory to read '" + file.path + "'.";
    }
    const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    const long long got = fd < 0 ? -1 : readAt(fd, tail.data(), after, h.pixelOffset);
    const int error = errno;
    if (fd >= 0)
        close(fd);
    if (got != (long long)after)
        return "'" + file.path +
               "' cannot be read: " + (got < 0 ? std::strerror(error) : "it ended early") + ".";
    std::uint64_t fragmentBytes = 0;
    const std::string reason = checkEncapsulatedData(tail.data(), tail.size(), h, fragmentBytes);
    if (!reason.empty())
        return "'" + file.path + "': " + reason;
    if (h.transferSyntax == RLE_LOSSLESS && needed / 64 > fragmentBytes)
        return "'" + file.path + "' holds " + std::to_string(fragmentBytes) +
               " bytes of RLE data, too few for the " + std::to_string(needed) +
               " bytes of pixel data its header announces.";
    return std::string();
}

// Uncompressed frames straight from the file.
std::string readNativeFrames(const File& file,
                             const std::vector<std::pair<std::int64_t, unsigned char*>>& frames,
                             std::uint64_t frameBytes)
{
    const DicomHeader& h = file.header;
    const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "'" + file.path + "' cannot be opened: " + std::strerror(errno) + ".";
    std::string reason;
    for (const auto& frame : frames) {
        const long long got = readAt(fd, frame.second, frameBytes,
                                     h.pixelOffset + std::uint64_t(frame.first) * frameBytes);
        if (got != (long long)frameBytes) {
            reason = "'" + file.path +
                     "' cannot be read: " + (got < 0 ? std::strerror(errno) : "it ended early") +
                     ".";
            break;
        }
        if (h.bigEndian)
            swapValueBytes(frame.second, frameBytes / std::size_t(h.bitsAllocated / 8),
                           std::size_t(h.bitsAllocated / 8));
    }
    close(fd);
    return reason;
}

// Compressed frames, decoded by the toolkit's DICOM library in a child process.
std::string decodeFrames(const File& file,
                         const std::vector<std::pair<std::int64_t, unsigned char*>>& frames,
                         std::uint64_t frameBytes)
{
    const std::uint64_t allBytes =
        frameBytes * std::uint64_t(std::max<std::int64_t>(1, file.header.frames));
    std::vector<unsigned char> decoded;
    try {
        decoded.resize(std::size_t(allBytes));
    } catch (const std::bad_alloc&) {
        return "Not enough memory to decode '" + file.path + "'.";
    }
    char none = 0;
    const std::string syntax = transferSyntaxName(file.header.transferSyntax);
    const std::string reason =
        runIsolated(&none, sizeof none, decoded.data(), allBytes, [&](void*, unsigned char* out) {
            gdcm::ImageReader reader;
            reader.SetFileName(file.path.c_str());
            if (!reader.Read())
                return "'" + file.path + "' cannot be decoded (" + syntax + ").";
            const gdcm::Image& image = reader.GetImage();
            if (image.GetBufferLength() != allBytes)
                return "'" + file.path + "' decodes to " + std::to_string(image.GetBufferLength()) +
                       " bytes, not the " + std::to_string(allBytes) + " its header announces.";
            if (!image.GetBuffer(reinterpret_cast<char*>(out)))
                return "The pixel data of '" + file.path + "' in " + syntax + " cannot be decoded.";
            return std::string();
        });
    if (!reason.empty())
        return reason;
    for (const auto& frame : frames)
        std::memcpy(frame.second, decoded.data() + std::uint64_t(frame.first) * frameBytes,
                    std::size_t(frameBytes));
    return std::string();
}

std::string readFiles(const std::vector<File>& files, ScanData& scan, const ScanBuffer& buffer)
{
    const DicomHeader& first = files[0].header;
    if (first.samplesPerPixel != 1)
        return "The file holds " + std::to_string(first.samplesPerPixel) +
               " values per voxel (a vector or colour image); only scalar images can be shown.";
    if (!componentOf(first, scan.component))
        return "The file's values of " + std::to_string(first.bitsAllocated) +
               " bits cannot be shown.";
    for (const File& file : files) {
        const DicomHeader& h = file.header;
        if (h.rows != first.rows || h.columns != first.columns ||
            h.bitsAllocated != first.bitsAllocated ||
            h.pixelRepresentation != first.pixelRepresentation ||
            h.samplesPerPixel != first.samplesPerPixel)
            return "The slices of the series differ in size or value type.";
        if (files.size() > 1 && h.frames > 1)
            return "The series holds several multi-frame files; open one of them.";
        if (h.frames < 1)
            return "'" + file.path + "' announces no frames.";
        if (!h.encapsulated && !isNativeSyntax(h.transferSyntax))
            return "'" + file.path + "' is in the transfer syntax " +
                   transferSyntaxName(h.transferSyntax) + ", which this program does not read.";
    }

    // The axes: rows and columns of the image, and their normal.
    std::array<double, 6> o =
        first.hasOrientation ? first.orientation : std::array<double, 6>{1, 0, 0, 0, 1, 0};
    double normal[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5],
                        o[0] * o[4] - o[1] * o[3]};
    const double length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(length > 1e-3))
        return "The image orientation of the file is degenerate: its rows and columns are "
               "parallel.";
    for (double& n : normal)
        n /= length;

    double step = 1.0;
    const std::vector<Frame> frames = placeFrames(files, normal, step);
    const std::string gaps = checkSpacing(frames, step);
    if (!gaps.empty())
        return gaps;

    scan.size[0] = first.columns;
    scan.size[1] = first.rows;
    scan.size[2] = std::int64_t(frames.size());
    scan.volumes = 1;
    const bool spaced =
        first.hasPixelSpacing && first.pixelSpacing[0] > 0.0 && first.pixelSpacing[1] > 0.0;
    scan.spacing[0] = spaced ? first.pixelSpacing[1] : 1.0;
    scan.spacing[1] = spaced ? first.pixelSpacing[0] : 1.0;
    scan.spacing[2] = std::fabs(step) > 0.0 ? std::fabs(step) : 1.0;
    for (int p = 0; p < 3; ++p) {
        scan.direction[p][0] = o[p];
        scan.direction[p][1] = o[3 + p];
        scan.direction[p][2] = normal[p];
        scan.origin[p] = frames.front().place[p]; // the frame at k = 0
    }
    if (std::isfinite(first.slope) && first.slope != 0.0 && std::isfinite(first.intercept))
        scan.rescale = Rescale{first.slope, first.intercept};
    // A CT's rescale gives Hounsfield units unless it names other units.
    scan.hounsfield = first.modality == "CT" && first.hasIntercept &&
                      (first.rescaleType.empty() || first.rescaleType == "HU");

    const std::size_t bytes = componentBytes(scan.component);
    const std::uint64_t frameBytes =
        std::uint64_t(first.rows) * std::uint64_t(first.columns) * bytes;
    for (const File& file : files) {
        const std::string reason = checkPixelData(file, frameBytes);
        if (!reason.empty())
            return reason;
    }
    unsigned char* values = nullptr;
    std::string reason =
        takeScanBuffer(scan, frameBytes / bytes * frames.size(), bytes, buffer, values);
    if (!reason.empty())
        return reason;
    // Each file's frames go to their places in the volume.
    std::vector<std::vector<std::pair<std::int64_t, unsigned char*>>> perFile(files.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        perFile[frames[i].file].push_back({frames[i].index, values + i * frameBytes});
    for (std::size_t f = 0; f < files.size(); ++f) {
        reason = files[f].header.encapsulated ? decodeFrames(files[f], perFile[f], frameBytes)
                                              : readNativeFrames(files[f], perFile[f], frameBytes);
        if (!reason.empty())
            return reason;
    }
    return std::string();
}

} // namespace

std::string readDicom(const std::string& path, ScanData& scan, const ScanBuffer& buffer)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        const std::map<std::string, std::vector<File>> series = seriesOfFolder(path);
        const std::vector<File>* largest = nullptr;
        for (const auto& entry : series)
            if (!largest || framesOf(entry.second) > framesOf(*largest))
                largest = &entry.second;
        if (!largest)
            return "The folder holds no DICOM series.";
        return readFiles(*largest, scan, buffer);
    }
    File file{path, DicomHeader()};
    std::string reason;
    const DicomParse status = readHeader(path, file.header, reason);
    if (status == DicomParse::Broken)
        return reason.find('\'') == 0 ? reason : "'" + path + "': " + reason;
    if (status != DicomParse::Complete)
        return "'" + path + "' is not a DICOM file.";
    if (file.header.transferSyntax == "1.2.840.10008.1.2.1.99")
        return "'" + path + "' is in the transfer syntax " +
               transferSyntaxName(file.header.transferSyntax) +
               ", which this program does not read.";
    if (!isDicomImage(file.header))
        return "The file holds no image: it is " + objectKind(file.header) + " (SOP class " +
               (file.header.sopClass.empty() ? std::string("unknown") : file.header.sopClass) +
               ").";
    if (file.header.frames > 1 || file.header.seriesUid.empty())
        return readFiles({file}, scan, buffer);
    // The other slices of its series, from its folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::map<std::string, std::vector<File>> series = seriesOfFolder(folder.empty() ? "." : folder);
    const auto found = series.find(file.header.seriesUid);
    if (found == series.end() || found->second.empty())
        return readFiles({file}, scan, buffer);
    // The opened file and the single slices of its series at other places; files at its own
    // place are copies or variants of it (another encoding, say).
    std::vector<File> slices{file};
    for (const File& other : found->second) {
        std::error_code same;
        if (other.header.frames > 1 || std::filesystem::equivalent(other.path, path, same) ||
            (other.header.hasPosition == file.header.hasPosition &&
             other.header.position == file.header.position))
            continue;
        slices.push_back(other);
    }
    return readFiles(slices, scan, buffer);
}
