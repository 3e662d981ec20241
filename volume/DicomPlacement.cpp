// Placing DICOM frames; see DicomPlacement.h.
#include "DicomPlacement.h"

#include "StoredValues.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace {

const double UNEVEN = 1.01;       // steps differing by more than 1 % are uneven
const double TILTED_PIXELS = 0.1; // slices shifted within their plane by more are tilted
const double WHOLE_STEPS = 0.01;  // a span within this part of a step of whole steps
const double PI = 3.14159265358979323846;

double dot(const double a[3], const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::string millimetres(double value)
{
    std::ostringstream text;
    text << std::setprecision(4) << value << " mm";
    return text.str();
}

Rescale rescaleOf(double slope, double intercept)
{
    // A slope of 0 or a value that is no number would make every value the same: none given.
    if (std::isfinite(slope) && slope != 0.0 && std::isfinite(intercept))
        return Rescale{slope, intercept};
    return Rescale();
}

// The frames of one multi-frame file: by their own positions, the dose grid's offsets, or even
// steps of the header's spacing.
void multiFrames(const DicomHeader& h, const double normal[3], double step,
                 std::vector<DicomFrame>& frames)
{
    const bool perFrame = std::int64_t(h.frameGroups.size()) == h.frames &&
                          std::all_of(h.frameGroups.begin(), h.frameGroups.end(),
                                      [](const DicomFrameGroup& g) { return g.hasPosition; });
    bool offsets = std::int64_t(h.frameOffsets.size()) == h.frames;
    for (double offset : h.frameOffsets)
        offsets = offsets && std::isfinite(offset);
    const bool frameRescale = std::int64_t(h.frameGroups.size()) == h.frames;
    for (std::int64_t k = 0; k < h.frames; ++k) {
        const std::size_t i = std::size_t(k);
        DicomFrame frame;
        frame.index = k;
        frame.place = h.position;
        if (perFrame) {
            frame.place = h.frameGroups[i].position;
        } else {
            // Dose grid offsets are relative to the first frame, whose first element is then 0,
            // or, for axial grids, the frames' z, the first one that of the image position: from
            // the first frame either way.
            const double along = offsets ? h.frameOffsets[i] - h.frameOffsets[0] : double(k) * step;
            for (int p = 0; p < 3; ++p)
                frame.place[std::size_t(p)] += normal[p] * along;
        }
        frame.position = dot(normal, frame.place);
        const bool own = frameRescale && h.frameGroups[i].hasRescale;
        frame.rescale = own ? rescaleOf(h.frameGroups[i].slope, h.frameGroups[i].intercept)
                            : rescaleOf(h.slope, h.intercept);
        frames.push_back(frame);
    }
}

} // namespace

std::string placeFrames(const std::vector<const DicomHeader*>& headers, DicomPlacement& placement)
{
    placement = DicomPlacement();
    const DicomHeader& first = *headers[0];
    // The axes: rows and columns of the image, and their normal.
    const std::array<double, 6> o =
        first.hasOrientation ? first.orientation : std::array<double, 6>{1, 0, 0, 0, 1, 0};
    const double row[3] = {o[0], o[1], o[2]}, column[3] = {o[3], o[4], o[5]};
    double normal[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5],
                        o[0] * o[4] - o[1] * o[3]};
    const double length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(length > 1e-3))
        return "The image orientation of the file is degenerate: its rows and columns are "
               "parallel.";
    for (double& n : normal)
        n /= length;

    double step = first.sliceSpacing > 0.0     ? first.sliceSpacing
                  : first.sliceThickness > 0.0 ? first.sliceThickness
                                               : 1.0;
    std::vector<DicomFrame>& frames = placement.frames;
    if (headers.size() == 1 && first.frames > 1) {
        multiFrames(first, normal, step, frames);
    } else {
        for (std::size_t i = 0; i < headers.size(); ++i) {
            DicomFrame frame;
            frame.file = i;
            frame.place = headers[i]->position;
            frame.position = dot(normal, frame.place);
            frame.rescale = rescaleOf(headers[i]->slope, headers[i]->intercept);
            frames.push_back(frame);
        }
    }
    std::stable_sort(frames.begin(), frames.end(), [](const DicomFrame& a, const DicomFrame& b) {
        return a.position < b.position;
    });

    const bool spaced =
        first.hasPixelSpacing && first.pixelSpacing[0] > 0.0 && first.pixelSpacing[1] > 0.0;
    const double dx = spaced ? first.pixelSpacing[1] : 1.0,
                 dy = spaced ? first.pixelSpacing[0] : 1.0;
    const std::size_t n = frames.size();
    double smallest = std::numeric_limits<double>::infinity(), largest = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double gap = frames[i].position - frames[i - 1].position;
        smallest = std::min(smallest, gap);
        largest = std::max(largest, gap);
    }
    if (n >= 2 && !(smallest > 1e-6))
        return "The series holds two slices at the same position.";
    const double span = frames.back().position - frames.front().position;
    if (n >= 2)
        step = span / double(n - 1);

    // Each frame's shift within the slices' plane from the first, in mm along rows and columns.
    std::vector<double> across(n), down(n);
    double shifted = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double d[3];
        for (int p = 0; p < 3; ++p)
            d[p] = frames[i].place[std::size_t(p)] - frames[0].place[std::size_t(p)];
        across[i] = d[0] * row[0] + d[1] * row[1] + d[2] * row[2];
        down[i] = d[0] * column[0] + d[1] * column[1] + d[2] * column[2];
        shifted = std::max({shifted, std::fabs(across[i]) / dx, std::fabs(down[i]) / dy});
    }
    const bool uneven = n >= 2 && largest > UNEVEN * smallest;
    const bool tilted = shifted > TILTED_PIXELS;

    placement.size[0] = first.columns;
    placement.size[1] = first.rows;
    placement.size[2] = std::int64_t(n);
    placement.spacing[0] = dx;
    placement.spacing[1] = dy;
    placement.spacing[2] = std::fabs(step) > 0.0 ? std::fabs(step) : 1.0;
    for (int p = 0; p < 3; ++p) {
        placement.direction[p][0] = row[p];
        placement.direction[p][1] = column[p];
        placement.direction[p][2] = normal[p];
        placement.origin[p] = frames.front().place[std::size_t(p)];
    }
    if (!uneven && !tilted)
        return std::string();

    // Resampled: every `step` along the normal from the first slice, as far as the last one
    // reaches; within the plane wide enough for every slice's shift.
    placement.resampled = true;
    if (uneven)
        step = smallest;
    const double slices = std::floor(span / step + WHOLE_STEPS) + 1.0;
    if (slices > 4.0 * double(n) + 16.0)
        return "The slices' steps range from " + millimetres(smallest) + " to " +
               millimetres(largest) + ": too unevenly spaced to be resampled.";
    const auto [leftmost, rightmost] = std::minmax_element(across.begin(), across.end());
    const auto [topmost, lowest] = std::minmax_element(down.begin(), down.end());
    const double extraColumns =
        std::max(0.0, std::ceil((*rightmost - *leftmost) / dx - WHOLE_STEPS));
    const double extraRows = std::max(0.0, std::ceil((*lowest - *topmost) / dy - WHOLE_STEPS));
    const double lateral = std::hypot(across[n - 1], down[n - 1]);
    const double tilt = std::atan2(lateral, span) * 180.0 / PI;
    std::ostringstream degrees;
    degrees << std::fixed << std::setprecision(1) << tilt;
    if (extraColumns > double(first.columns) || extraRows > double(first.rows))
        return "The slices are shifted within their plane by more than their size (a tilt of " +
               degrees.str() + "°): they cannot be resampled.";

    placement.size[0] = first.columns + std::int64_t(extraColumns);
    placement.size[1] = first.rows + std::int64_t(extraRows);
    placement.size[2] = std::int64_t(slices);
    placement.spacing[2] = step;
    // The grid's columns and rows run through those of the slice shifted furthest along them
    // (any slice would do; this is the field's converter's choice, so that their grids agree).
    const double left = *rightmost - extraColumns * dx, top = *lowest - extraRows * dy;
    for (int p = 0; p < 3; ++p)
        placement.origin[p] += row[p] * left + column[p] * top;
    placement.grid = {placement.size[0], placement.size[1], placement.size[2], step};
    for (std::size_t i = 0; i < n; ++i)
        placement.places.push_back({(across[i] - left) / dx, (down[i] - top) / dy,
                                    frames[i].position - frames[0].position});
    if (tilted)
        placement.warnings.push_back("The slices are tilted by " + degrees.str() +
                                     "° (a gantry tilt): they are resampled onto a grid square "
                                     "to them.");
    if (uneven)
        placement.warnings.push_back("The slices are unevenly spaced (steps of " +
                                     millimetres(smallest) + " to " + millimetres(largest) +
                                     ", the largest gap " + millimetres(largest) +
                                     "): they are resampled every " + millimetres(step) + ".");
    return std::string();
}

bool sameRescale(const std::vector<DicomFrame>& frames)
{
    return std::all_of(frames.begin(), frames.end(), [&](const DicomFrame& frame) {
        return frame.rescale.slope == frames[0].rescale.slope &&
               frame.rescale.intercept == frames[0].rescale.intercept;
    });
}

ScanData placedScan(const DicomPlacement& placement, const DicomHeader& first, ScanComponent stored)
{
    const std::vector<DicomFrame>& frames = placement.frames;
    const bool uniform = sameRescale(frames);
    std::vector<Rescale> rescales;
    for (const DicomFrame& frame : frames)
        rescales.push_back(frame.rescale);
    ScanData scan;
    scan.component = uniform ? stored : rescaledComponent(stored, rescales);
    scan.volumes = 1;
    for (int a = 0; a < 3; ++a) {
        scan.size[a] = placement.size[a];
        scan.spacing[a] = placement.spacing[a];
        scan.origin[a] = placement.origin[a];
        for (int p = 0; p < 3; ++p)
            scan.direction[p][a] = placement.direction[p][a];
    }
    scan.rescale = uniform ? frames[0].rescale : Rescale();
    // A CT's rescale gives Hounsfield units unless it names other units.
    scan.hounsfield = first.modality == "CT" && first.hasIntercept &&
                      (first.rescaleType.empty() || first.rescaleType == "HU");
    scan.inverted = first.photometric == "MONOCHROME1";
    return scan;
}
