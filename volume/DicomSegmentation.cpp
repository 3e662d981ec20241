// Reading DICOM segmentation objects; see DicomSegmentation.h.
#include "DicomSegmentation.h"

#include "../core/Progress.h"
#include "../core/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <new>
#include <sstream>

namespace {

// isDicomSegmentation compares the header's SOP class with this UID and nothing else.
const std::string SEGMENTATION_CLASS = "1.2.840.10008.5.1.4.1.1.66.4";
const double SAME_PLACE = 0.01;    // frames nearer than this along the normal share a slice, mm
const double OFF_GRID = 0.1;       // a frame further than this part of a step from a slice is off
const double SHIFTED_PIXELS = 0.5; // frames shifted within their plane by more lie apart
// Slices between the first frame and the last: a segmentation of a few frames far apart still
// makes a map of every slice between them, and no scan has more.
const std::int64_t MOST_SLICES = 1 << 16;
// A map this much larger than its file is taken for a damaged one, unless it is small: a few
// frames far apart could otherwise make a file of kilobytes cost gigabytes.
const std::uint64_t MOST_EXPANSION = MAX_COMPRESSION;
// Maps of up to 256 MiB are always allowed, however small their file; only larger ones are checked
// against MOST_EXPANSION.
const std::uint64_t SMALL_MAP_BYTES = 256u << 20;

// Four significant digits: 2.5 prints as "2.5 mm", 1234.567 as "1235 mm".
std::string millimetres(double value)
{
    std::ostringstream text;
    text << std::setprecision(4) << value << " mm";
    return text.str();
}

double dot(const double a[3], const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// What makes the frames unreadable as they are stored, before anything is placed.
std::string checkStorage(const DicomHeader& h, std::uint64_t fileSize, bool fractional)
{
    // Only native (uncompressed, unencapsulated) pixel data is read, because frames are later read
    // straight from the file at computed byte offsets.
    if (!isNativeSyntax(h.transferSyntax) || h.encapsulated)
        return "The segmentation is compressed (" + transferSyntaxName(h.transferSyntax) +
               "); this program reads uncompressed segmentations only.";
    if (!h.hasPixelData || h.rows <= 0 || h.columns <= 0 || h.frames < 1)
        return "The segmentation holds no frames.";
    // A fractional segmentation needs 8 bits a pixel, a binary one 1 bit, and both a single
    // sample.
    const int bits = fractional ? 8 : 1;
    if (h.bitsAllocated != bits || h.samplesPerPixel != 1)
        return "The segmentation's pixels hold " + std::to_string(h.samplesPerPixel) + " × " +
               std::to_string(h.bitsAllocated) + " bits; a " +
               (fractional ? "fractional" : "binary") + " one holds " + std::to_string(bits) +
               (bits == 1 ? " bit." : " bits.");
    const std::uint64_t pixels = std::uint64_t(h.rows) * std::uint64_t(h.columns);
    const std::uint64_t all = pixels * std::uint64_t(h.frames);
    // Binary bits are packed across frame boundaries, so the whole count is rounded up once: 3
    // frames of 5 × 5 pixels are 75 bits, (75 + 7) / 8 = 10 bytes.
    const std::uint64_t needed = fractional ? all : (all + 7) / 8;
    // The bytes actually present are the smaller of the declared pixel length and what the file
    // holds after the pixel offset, so a truncated file is refused here rather than while reading.
    const std::uint64_t held = std::min(
        h.pixelLength, fileSize > h.pixelOffset ? fileSize - h.pixelOffset : std::uint64_t(0));
    if (held < needed)
        return "The segmentation's pixel data hold " + std::to_string(held) + " bytes; its " +
               std::to_string(h.frames) + " frames of " + std::to_string(h.columns) + " × " +
               std::to_string(h.rows) + " pixels need " + std::to_string(needed) + ".";
    return std::string();
}

// Each frame's segment number and LPS place; empty, else why one has none.
std::string frameSegmentsAndPlaces(const DicomHeader& h, std::vector<std::uint16_t>& numbers,
                                   std::vector<std::array<double, 3>>& places)
{
    const std::size_t frames = std::size_t(h.frames);
    // Per-frame groups are used only when there is exactly one for each frame; otherwise every
    // frame falls back to the shared values.
    const bool perFrame = h.frameGroups.size() == frames;
    const int onlySegment = h.segments.size() == 1 ? h.segments[0].number : 0;
    for (std::size_t k = 0; k < frames; ++k) {
        const DicomFrameGroup* group = perFrame ? &h.frameGroups[k] : nullptr;
        // A frame's segment comes from its own group, else the shared group, else the sole segment
        // when the header lists exactly one.
        const int number = group && group->segment ? group->segment
                           : h.sharedSegment       ? h.sharedSegment
                                                   : onlySegment;
        if (number <= 0)
            return "Frame " + std::to_string(k + 1) + " of the segmentation names no segment.";
        // Only a single-frame object may take its position from the header itself; every frame of
        // a multi-frame object needs its own.
        if (group && group->hasPosition)
            places.push_back(group->position);
        else if (frames == 1 && h.hasPosition)
            places.push_back(h.position);
        else
            return "Frame " + std::to_string(k + 1) + " of the segmentation gives no position.";
        numbers.push_back(std::uint16_t(number));
    }
    return std::string();
}

} // namespace

bool isDicomSegmentation(const DicomHeader& header)
{
    return header.sopClass == SEGMENTATION_CLASS;
}

std::string layoutSegmentation(const DicomHeader& h, std::uint64_t fileSize,
                               SegmentationLayout& layout)
{
    layout = SegmentationLayout();
    // Any segmentation type other than exactly "FRACTIONAL" is read as binary.
    layout.fractional = h.segmentationType == "FRACTIONAL";
    std::string reason = checkStorage(h, fileSize, layout.fractional);
    if (!reason.empty())
        return reason;
    layout.pixels = std::int64_t(h.rows) * h.columns;
    const int full = h.maximumFractional > 0 ? h.maximumFractional : 255;
    // Half the fractional maximum: with 255 the threshold is 127, so bytes of 128 and above are
    // inside; with a maximum of 100 it is 50.
    layout.threshold = unsigned(full) / 2;
    std::vector<std::array<double, 3>> places;
    reason = frameSegmentsAndPlaces(h, layout.numbers, places);
    if (!reason.empty())
        return reason;

    // The axes: rows and columns of the frames, and their normal.
    const std::array<double, 6> o =
        h.hasOrientation ? h.orientation : std::array<double, 6>{1, 0, 0, 0, 1, 0};
    const double row[3] = {o[0], o[1], o[2]}, column[3] = {o[3], o[4], o[5]};
    // The normal is the cross product row × column.
    double normal[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5],
                        o[0] * o[4] - o[1] * o[3]};
    const double length = std::sqrt(dot(normal, {normal[0], normal[1], normal[2]}));
    // Written as !(length > 1e-3) so that a NaN length from bad orientation values is refused too.
    if (!(length > 1e-3))
        return "The image orientation of the segmentation is degenerate: its rows and columns "
               "are parallel.";
    for (double& n : normal)
        n /= length;
    const bool spaced = h.hasPixelSpacing && h.pixelSpacing[0] > 0.0 && h.pixelSpacing[1] > 0.0;
    // The file gives the spacing between rows first, so the step across columns (dx) is the second
    // value; without a valid spacing both are 1.
    const double dx = spaced ? h.pixelSpacing[1] : 1.0, dy = spaced ? h.pixelSpacing[0] : 1.0;

    // The slices: the frames' places along the normal, the first one lowest; their step the
    // one the file gives, else the smallest gap between them. Frames of other segments share
    // slices, and slices no segment reaches are left out of the file: the gaps may be several
    // steps.
    const std::size_t n = places.size();
    std::vector<double> along(n);
    // first is the frame lowest along the normal; it becomes slice 0 and the map's origin.
    std::size_t first = 0;
    for (std::size_t k = 0; k < n; ++k) {
        along[k] = dot(normal, places[k]);
        if (along[k] < along[first])
            first = k;
    }
    std::vector<double> sorted = along;
    std::sort(sorted.begin(), sorted.end());
    double step = 0.0;
    // The step is the smallest gap between sorted places that exceeds SAME_PLACE: places 0, 0,
    // 2.5, 7.5 give gaps 0, 2.5 and 5, so the step is 2.5.
    for (std::size_t k = 1; k < n; ++k)
        if (sorted[k] - sorted[k - 1] > SAME_PLACE &&
            (step == 0.0 || sorted[k] - sorted[k - 1] < step))
            step = sorted[k] - sorted[k - 1];
    // A spacing given by the file overrides the measured gap; with one distinct place and no
    // spacing, the slice thickness or 1 mm is used.
    if (h.sliceSpacing > 0.0)
        step = h.sliceSpacing;
    else if (step == 0.0)
        step = h.sliceThickness > 0.0 ? h.sliceThickness : 1.0;
    std::int64_t slices = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const double steps = (along[k] - along[first]) / step;
        // Checked before llround so that a huge span cannot overflow the integer slice number.
        if (steps >= double(MOST_SLICES))
            return "The segmentation's frames span " + millimetres(along[k] - along[first]) +
                   " in steps of " + millimetres(step) + ": too many slices.";
        // With the step 2.5, a frame 7.5 mm above the first gives 3.0 steps and slice 3; one at
        // 8.0 mm gives 3.2 steps, more than OFF_GRID from 3, and is refused.
        const std::int64_t slice = std::llround(steps);
        if (std::fabs(steps - double(slice)) > OFF_GRID)
            return "The segmentation's frames lie off an even grid of slices " + millimetres(step) +
                   " apart.";
        double d[3];
        for (int p = 0; p < 3; ++p)
            d[p] = places[k][std::size_t(p)] - places[first][std::size_t(p)];
        // The frame's offset from the first one, projected onto the row and column axes and
        // measured in pixels; more than half a pixel either way means the frames share no grid.
        const double across = (d[0] * row[0] + d[1] * row[1] + d[2] * row[2]) / dx;
        const double down = (d[0] * column[0] + d[1] * column[1] + d[2] * column[2]) / dy;
        if (std::fabs(across) > SHIFTED_PIXELS || std::fabs(down) > SHIFTED_PIXELS)
            return "The segmentation's frames are shifted within their plane: they lie on no "
                   "one grid.";
        layout.slices.push_back(slice);
        // The map spans from slice 0 to the highest slice any frame reaches, including empty
        // slices between.
        slices = std::max(slices, slice + 1);
    }

    // Two bytes a sample: 512 × 512 pixels over 1000 slices is 500 MiB, above SMALL_MAP_BYTES, so
    // it is then weighed against the file's size.
    const std::uint64_t mapBytes = std::uint64_t(layout.pixels) * std::uint64_t(slices) * 2;
    if (mapBytes > SMALL_MAP_BYTES && beyondCompression(mapBytes, fileSize))
        return "The segmentation's " + std::to_string(n) + " frames span " +
               std::to_string(slices) + " slices: a map of " + std::to_string(mapBytes >> 20) +
               " MiB from a file of " + std::to_string(fileSize) + " bytes is taken for damage.";

    ScanData& scan = layout.scan;
    scan.component = ScanComponent::UInt16;
    scan.size[0] = h.columns;
    scan.size[1] = h.rows;
    scan.size[2] = slices;
    scan.spacing[0] = dx;
    scan.spacing[1] = dy;
    scan.spacing[2] = step;
    // The direction's columns are the row axis, the column axis and the normal, matching size[0] =
    // columns, size[1] = rows, size[2] = slices.
    for (int p = 0; p < 3; ++p) {
        scan.direction[p][0] = row[p];
        scan.direction[p][1] = column[p];
        scan.direction[p][2] = normal[p];
        scan.origin[p] = places[first][std::size_t(p)];
    }
    for (const DicomSegment& segment : h.segments) {
        // Segments numbered 0 or below get no label, since 0 is the map's empty value.
        if (segment.number <= 0)
            continue;
        ScanLabel label;
        label.value = unsigned(segment.number);
        label.name = segment.label;
        label.hasColour = segment.hasColour;
        if (segment.hasColour) {
            const std::array<std::uint8_t, 3> rgb = rgbOfDicomLab(segment.lab);
            std::copy(rgb.begin(), rgb.end(), label.rgb);
        }
        scan.labels.push_back(label);
    }
    return std::string();
}

std::int64_t paintFrame(const unsigned char* bytes, unsigned shift,
                        const SegmentationLayout& layout, std::uint16_t number,
                        std::uint16_t* slice)
{
    std::int64_t overlaps = 0;
    // An overlap is counted whenever the pixel already holds a different non-zero number, whether
    // or not the new one wins; the higher number is kept.
    const auto paint = [&](std::int64_t p) {
        std::uint16_t& value = slice[p];
        if (value != 0 && value != number)
            ++overlaps;
        value = std::max(value, number);
    };
    const std::int64_t pixels = layout.pixels;
    if (layout.fractional) {
        for (std::int64_t p = 0; p < pixels; ++p)
            if (bytes[p] > layout.threshold)
                paint(p);
        return overlaps;
    }
    // The first pixel is bit `shift` of the first byte, counted from its least significant bit;
    // most bytes of a segment's frame are empty.
    const std::int64_t count = (std::int64_t(shift) + pixels + 7) / 8;
    for (std::int64_t i = 0; i < count; ++i) {
        const unsigned byte = bytes[i];
        // A zero byte holds no pixel of the segment, so all eight bits are skipped at once.
        if (byte == 0)
            continue;
        for (unsigned bit = 0; bit < 8; ++bit) {
            // Bits before `shift` belong to the previous frame (p < 0) and bits past the last
            // pixel to the next one; both are ignored.
            const std::int64_t p = i * 8 + std::int64_t(bit) - std::int64_t(shift);
            if ((byte >> bit & 1u) && p >= 0 && p < pixels)
                paint(p);
        }
    }
    return overlaps;
}

std::array<std::uint8_t, 3> rgbOfDicomLab(const std::array<std::uint16_t, 3>& lab)
{
    // Each channel is scaled back from 0..65535: L* 65535 gives 100, and a* or b* 0 gives -128.
    const double l = lab[0] * 100.0 / 65535.0;
    const double a = lab[1] * 255.0 / 65535.0 - 128.0;
    const double b = lab[2] * 255.0 / 65535.0 - 128.0;
    // CIELab to XYZ under D65, then to linear sRGB and its transfer curve.
    const auto inverse = [](double t) {
        const double delta = 6.0 / 29.0;
        // The inverse of CIELab's f: a cube above 6/29, a straight line below it.
        return t > delta ? t * t * t : 3.0 * delta * delta * (t - 4.0 / 29.0);
    };
    const double fy = (l + 16.0) / 116.0;
    const double x = 0.95047 * inverse(fy + a / 500.0);
    const double y = inverse(fy);
    const double z = 1.08883 * inverse(fy - b / 200.0);
    // XYZ to linear sRGB with the standard D65 matrix.
    const double linear[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                              -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                              0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t c = 0; c < 3; ++c) {
        // Out-of-gamut colours are clamped to 0..1 before the sRGB transfer curve.
        const double v = std::clamp(linear[c], 0.0, 1.0);
        const double encoded = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
        // A linear value of 1 encodes to 1.055 - 0.055 = 1, byte 255; 0 stays 0.
        rgb[c] = std::uint8_t(std::lround(encoded * 255.0));
    }
    return rgb;
}

std::string readSegmentation(const std::string& path, const DicomHeader& header, ScanData& scan,
                             const ScanBuffer& buffer, std::vector<std::string>& warnings)
{
    SegmentationLayout layout;
    // The whole layout, with its refusals, is settled from the header and file size before any
    // buffer is taken or the file opened.
    std::string reason = layoutSegmentation(header, regularFileSize(path), layout);
    if (!reason.empty())
        return reason;
    scan = layout.scan;
    const std::uint64_t count =
        std::uint64_t(scan.size[0]) * std::uint64_t(scan.size[1]) * std::uint64_t(scan.size[2]);
    unsigned char* values = nullptr;
    reason = takeScanBuffer(scan, count, sizeof(std::uint16_t), buffer, values);
    if (!reason.empty())
        return reason;
    std::uint16_t* labels = reinterpret_cast<std::uint16_t*>(values);
    // The map starts at 0 everywhere because frames only write the pixels inside their segment.
    std::fill(labels, labels + count, std::uint16_t(0));

    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "'" + path + "' cannot be opened: " + std::strerror(errno) + ".";
    // One frame at a time: a binary frame's bytes from the one holding its first bit.
    const std::uint64_t pixels = std::uint64_t(layout.pixels);
    std::vector<unsigned char> frame;
    std::int64_t overlaps = 0;
    const std::string step = "Reading segmentation frames";
    const std::size_t frames = layout.numbers.size();
    reportProgress(step, 0, frames);
    for (std::size_t k = 0; k < frames; ++k) {
        // Binary frame k starts at bit pixels × k: with 25 pixels, frame 1 starts in byte 3 at bit
        // 1 and needs (1 + 25 + 7) / 8 = 4 bytes.
        const std::uint64_t first = layout.fractional ? pixels * k : pixels * k / 8;
        const unsigned shift = layout.fractional ? 0u : unsigned(pixels * k % 8);
        const std::uint64_t bytes = layout.fractional ? pixels : (shift + pixels + 7) / 8;
        try {
            // The buffer is reused across frames; a failed allocation closes the file before
            // returning.
            frame.resize(std::size_t(bytes));
        } catch (const std::bad_alloc&) {
            close(fd);
            return "Not enough memory to read '" + path + "'.";
        }
        const long long got = readFileAt(fd, frame.data(), bytes, header.pixelOffset + first);
        if (got != (long long)bytes) {
            // errno is saved before close, which may change it.
            const int error = errno;
            close(fd);
            return "'" + path +
                   "' cannot be read: " + (got < 0 ? std::strerror(error) : "it ended early") + ".";
        }
        overlaps += paintFrame(frame.data(), shift, layout, layout.numbers[k],
                               labels + layout.slices[k] * layout.pixels);
        reportProgress(step, k + 1, frames);
    }
    close(fd);
    // One warning sums the overlaps of all frames.
    if (overlaps > 0)
        warnings.push_back(std::to_string(overlaps) +
                           " samples lie in more than one segment: each shows the highest "
                           "segment number.");
    return std::string();
}
