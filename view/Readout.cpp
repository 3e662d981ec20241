// The pointer's readout and the slice views' patient directions; see Readout.h.
#include "Readout.h"

#include "../volume/Volume.h"
#include "SlicePlanes.h"
#include "SlicePointer.h"
#include "SliceRange.h"
#include "SliceZoom.h"
#include "ViewAxes.h"
#include "Viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The range the view shows and its own slice position.
struct SliceOfView {
    SliceRange range;
    float slice;
};
// The shown range of the view and its slice position along the view's normal axis.
SliceOfView sliceOfView(ViewId view, const ViewState& views, const ViewLayoutState& area)
{
    return {shownSliceRange(view, area, views), views.slicePosition(normalAxisOf(view))};
}

const int MAX_DECIMALS = 9;

// Decimals that tell apart values one 4095th of the mapped range apart (none when exact). A
// range of one value (a constant volume) gets the fewest that show that value to seven
// significant digits, as a float holds it.
int valueDecimals(const ScanGeometry& geometry)
{
    // Exact file values are shown whole.
    if (exactFileValues(geometry))
        return 0;
    const SampleMapping& m = geometry.mapping;
    // The file-value difference between stored samples one apart.
    const double step = (m.hi - m.lo) / Volume::MAX_SAMPLE;
    // A constant volume: the fewest decimals, up to nine, whose rounding lies within a 1e-7 share
    // of the value; 2.5 gives 1, 0 gives 0.
    if (step == 0.0 && std::isfinite(m.lo)) {
        int decimals = 0;
        for (double p = 1.0; decimals < MAX_DECIMALS; ++decimals, p *= 10.0)
            if (std::fabs(std::round(m.lo * p) / p - m.lo) <= std::fabs(m.lo) * 1e-7)
                break;
        return decimals;
    }
    // A negative, NaN or infinite step, or a zero step with a non-finite value, gets none.
    if (!(step > 0.0) || !std::isfinite(step))
        return 0;
    // Enough decimals to show the step: 0.001 gives 3, 0.25 gives ceil(0.60) = 1; clamped to 0..9.
    return std::clamp(int(std::ceil(-std::log10(step))), 0, MAX_DECIMALS);
}

std::string valueText(const SampleReadout& r)
{
    // Special values are printed as words whatever r.value holds.
    switch (r.special) {
    case SpecialValue::NaN: return "NaN";
    case SpecialValue::PlusInfinity: return "Inf";
    case SpecialValue::MinusInfinity: return "-Inf";
    case SpecialValue::Finite: break;
    }
    return fixed(r.value, r.valueDecimals);
}

std::string densityText(float density)
{
    return "d " + fixed(density, 3);
}

// The readout of a slab's mean `mean` (the file's units) at the plane's own sample `plane`: its
// density from the mean, which is linear in the samples.
SampleReadout withMean(SampleReadout plane, double mean, const ScanGeometry& g)
{
    plane.value = mean;
    const double low = fileValueOf(g, 0), high = fileValueOf(g, Volume::MAX_SAMPLE);
    // The density is linear between the file values of the lowest and highest stored samples; when
    // these do not rise, the plane's density stays.
    plane.density = high > low ? float((mean - low) / (high - low)) : plane.density;
    // A mean gets at least one decimal and is finite, computed from the slab's values.
    plane.valueDecimals = std::max(plane.valueDecimals, 1);
    plane.special = SpecialValue::Finite;
    return plane;
}

// A view's label without its position: the slice's fraction, or the slab's mode and thickness.
std::string labelHead(ViewId view, float slice, SlabMode slabMode, float slabThickness)
{
    const std::string label = viewLabel(view, slice);
    // With the slab off, or in the 3D view, the label as it is; otherwise its first line (nothing
    // when it has no line break) and the slab's mode and thickness, e.g. "<mode> 5.0 mm".
    if (slabMode == SlabOff || (view != TopView && view != SideView && view != FrontView))
        return label;
    return label.substr(0, label.find('\n') + 1) + slabLabelName(slabMode) + " " +
           fixed(slabThickness, 1) + " mm";
}

} // namespace

std::string fixed(double value, int decimals)
{
    char vcNumber[64];
    std::snprintf(vcNumber, sizeof vcNumber, "%.*f", decimals, value);
    const std::string text = vcNumber;
    // A text made of '-', '0' and '.' alone loses its minus: -0.04 with one decimal prints "-0.0"
    // and becomes "0.0".
    return text.find_first_not_of("-0.") == std::string::npos && text[0] == '-' ? text.substr(1)
                                                                                : text;
}

std::optional<PointedSample> sampleUnderPointer(int x, int y, const ViewState& views,
                                                const ViewLayoutState& area,
                                                const SampleIndex& count)
{
    const int W = area.viewportWidth, H = area.viewportHeight;
    // Which slice view the pixel lies in, given the maximised view.
    const ViewId view = sliceViewAt(x, y, views.maximisedView, W, H);
    if (view == NoView)
        return std::nullopt;
    const ViewRect rect = viewRect(view, views.maximisedView != NoView, W, H);
    const SliceOfView s = sliceOfView(view, views, area);
    // The pixel's sample in that view's shown range and slice; none when it lies outside the data.
    const std::optional<SampleIndex> sample =
        sampleInView(view, views.convention, x, y, rect, s.range, s.slice, count);
    if (!sample)
        return std::nullopt;
    return PointedSample{view, *sample};
}

SampleReadout readSample(const ScanGeometry& geometry, const SampleIndex& sample,
                         std::uint16_t stored, SpecialValue special)
{
    return {fileIndexOf(geometry, sample), patientPositionOf(geometry, sample),
            fileValueOf(geometry, stored), valueDecimals(geometry),
            Volume::densityOf(stored),     special};
}

SampleReadout readSlab(const Volume& volume, ViewId view, const SampleIndex& sample, float plane,
                       SlabMode mode, float thickness)
{
    const SampleIndex count = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    const auto indexOf = [&](const SampleIndex& s) {
        // x varies fastest, then y, then z.
        return std::size_t(s[0]) +
               std::size_t(count[0]) * (std::size_t(s[1]) + std::size_t(count[1]) * s[2]);
    };
    const auto read = [&](const SampleIndex& s) {
        const std::size_t index = indexOf(s);
        return readSample(volume.getScanGeometry(), s, volume.getVoxels()[index].sample,
                          volume.specialValueAt(index));
    };
    // Slab off: the pointed sample alone.
    if (mode == SlabOff)
        return read(sample);
    const auto axis = std::size_t(normalAxisOf(view));
    const int samples = count[axis];
    const float at = sliceCoordinate(plane, samples);
    // The slab's steps along the normal axis around the plane's coordinate, from its thickness and
    // the axis's spacing.
    const SlabSpan span = slabSpan(thickness, volume.getSpacing()[axis], at, samples);
    // Along the normal from the plane outwards, so that of equal values the nearest wins.
    SampleIndex best = sample;
    double sum = 0.0;
    for (int step : stepsOutwards(span.first, span.count)) {
        SampleIndex s = sample;
        s[axis] = nearestSample(slabCoordinate(at, step, samples), samples);
        const std::uint16_t value = volume.getVoxels()[indexOf(s)].sample;
        const std::uint16_t held = volume.getVoxels()[indexOf(best)].sample;
        sum += fileValueOf(volume.getScanGeometry(), value);
        // Strict comparisons keep the first of equal values, and the steps run outwards, so the
        // nearest one wins.
        if ((mode == SlabMaximum && value > held) || (mode == SlabMinimum && value < held))
            best = s;
    }
    if (mode != SlabMean)
        return read(best);
    // The mean over span.count steps, shown with the pointed sample's index and position.
    return withMean(read(sample), sum / span.count, volume.getScanGeometry());
}

std::optional<SampleReadout> readPointSlab(const Volume& volume, const Vector3& point,
                                           const TurnedSlab& slab, SlabMode mode, bool nearest)
{
    std::optional<SampleReadout> plane = readPoint(volume, point, nearest);
    // No reading beyond the data, and with the slab off the point's reading as it is.
    if (!plane || mode == SlabOff)
        return plane;
    // The samples beyond the outermost samples' centres are left out, as the view leaves them.
    const SampleIndex count = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    const float at[3] = {point.getX(), point.getY(), point.getZ()};
    const auto within = [&](const float(&p)[3]) {
        for (std::size_t a = 0; a < 3; ++a) {
            const float half = 0.5f / float(count[a]);
            // count 100 keeps 0.005..0.995 on that axis; NaN fails the test too.
            if (!(p[a] >= half && p[a] <= 1.0f - half))
                return false;
        }
        return true;
    };
    // Along the normal from the plane outwards, so that of equal values the nearest wins.
    SampleReadout best = *plane;
    double sum = 0.0;
    int taken = 0;
    for (int step : stepsOutwards(slab.first, slab.count)) {
        const float p[3] = {at[0] + float(step * slab.step[0]), at[1] + float(step * slab.step[1]),
                            at[2] + float(step * slab.step[2])};
        // The plane's own step is always taken.
        if (step != 0 && !within(p))
            continue;
        const std::optional<SampleReadout> r =
            step == 0 ? plane : readPoint(volume, Vector3(p[0], p[1], p[2]), nearest);
        if (!r)
            continue;
        // The mean is of file values; minimum and maximum compare densities, keeping the first of
        // equal ones.
        sum += r->value;
        ++taken;
        if ((mode == SlabMaximum && r->density > best.density) ||
            (mode == SlabMinimum && r->density < best.density))
            best = *r;
    }
    if (mode != SlabMean)
        return best;
    // The mean over the steps actually read, shown with the plane's index and position.
    return withMean(*plane, sum / taken, volume.getScanGeometry());
}

std::optional<SampleReadout> readPoint(const Volume& volume, const Vector3& point, bool nearest)
{
    const SampleIndex count = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    // The nearest sample, or none when the point is outside the data.
    const std::optional<SampleIndex> sample = sampleAt(point, count);
    if (!sample)
        return std::nullopt;
    const auto indexOf = [&](const SampleIndex& s) {
        return std::size_t(s[0]) +
               std::size_t(count[0]) * (std::size_t(s[1]) + std::size_t(count[1]) * s[2]);
    };
    // Samples from the first one's centre; the blend takes the samples on either side, kept to
    // the data at its faces.
    const float t[3] = {point.getX(), point.getY(), point.getZ()};
    std::array<double, 3> at;
    int low[3];
    double weight[3];
    for (std::size_t a = 0; a < 3; ++a) {
        // Texture coordinates to samples from the first sample's centre: count 10 and t 0.52 give
        // 4.7.
        at[a] = double(t[a]) * count[a] - 0.5;
        // Kept to the first and last centres, so outside them the face sample holds: 4.7 gives low
        // 4 and weight 0.7.
        const double kept = std::clamp(at[a], 0.0, double(count[a] - 1));
        low[a] = std::min(int(std::floor(kept)), count[a] - 1);
        weight[a] = kept - low[a];
    }
    double stored = volume.getVoxels()[indexOf(*sample)].sample;
    if (!nearest) {
        stored = 0.0;
        for (int corner = 0; corner < 8; ++corner) {
            SampleIndex s;
            double w = 1.0;
            for (std::size_t a = 0; a < 3; ++a) {
                const bool high = (corner >> a) & 1;
                // The high neighbour is kept inside; at the last sample its weight is 0 anyway.
                s[a] = std::min(low[a] + int(high), count[a] - 1);
                w *= high ? weight[a] : 1.0 - weight[a];
            }
            // Zero-weight corners are skipped.
            if (w > 0.0)
                stored += w * volume.getVoxels()[indexOf(s)].sample;
        }
    }
    const ScanGeometry& g = volume.getScanGeometry();
    // Index and special value come from the nearest sample, whether blending or not.
    SampleReadout r = readSample(g, *sample, volume.getVoxels()[indexOf(*sample)].sample,
                                 volume.specialValueAt(indexOf(*sample)));
    // The position is of the exact point, not of the nearest sample's centre.
    r.position = patientPositionAt(g, at);
    if (!nearest) {
        // Blended: value and density from the weighted stored sample, with at least one decimal.
        r.value = fileValueAt(g, stored);
        r.density = float(stored / Volume::MAX_SAMPLE);
        r.valueDecimals = std::max(r.valueDecimals, 1);
    }
    return r;
}

std::optional<PointerReadout> readoutAt(const Viewer& viewer, int x, int y)
{
    const Volume& volume = *viewer.volume;
    const ViewState& views = viewer.views;
    const SampleIndex count = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    // Planes not turned: the pointed sample on the grid, with the slab read by readSlab.
    if (!views.planes.turned()) {
        const std::optional<PointedSample> pointed =
            sampleUnderPointer(x, y, views, viewer.layout, count);
        if (!pointed)
            return std::nullopt;
        return PointerReadout{pointed->view,
                              readSlab(volume, pointed->view, pointed->sample,
                                       views.slicePosition(normalAxisOf(pointed->view)),
                                       views.slabMode, views.slabThickness)};
    }
    const int W = viewer.layout.viewportWidth, H = viewer.layout.viewportHeight;
    const ViewId view = sliceViewAt(x, y, views.maximisedView, W, H);
    if (view == NoView)
        return std::nullopt;
    const PlaneView plane =
        planeViewOf(viewer, view, viewRect(view, views.maximisedView != NoView, W, H));
    // Turned planes: the plane's point under the pixel's centre (hence +0.5), blended unless
    // voxels are shown.
    const std::optional<SampleReadout> read =
        readPointSlab(volume, planeCoordinatesAt(plane, x + 0.5f, y + 0.5f),
                      turnedSlab(viewer.geometry.texels, planeNormal(plane), views.slabThickness),
                      views.slabMode, views.voxelsShown);
    if (!read)
        return std::nullopt;
    return PointerReadout{view, *read};
}

std::string sampleLine(const SampleReadout& r)
{
    const auto& i = r.fileIndex;
    const auto& p = r.position;
    // E.g. "[12 40 7]  (-3.5, 20.1, 110.0) mm  35  d 0.512", two spaces between parts.
    return "[" + std::to_string(i[0]) + " " + std::to_string(i[1]) + " " + std::to_string(i[2]) +
           "]  (" + fixed(p[0], 1) + ", " + fixed(p[1], 1) + ", " + fixed(p[2], 1) + ") mm  " +
           valueText(r) + "  " + densityText(r.density);
}

std::string stripLine(const ScanGeometry& geometry, int dichte, float opacity)
{
    // The stored sample is kept to 0..Volume::MAX_SAMPLE before its value and density are read.
    const auto stored = std::uint16_t(std::clamp(dichte, 0, int(Volume::MAX_SAMPLE)));
    return fixed(fileValueOf(geometry, stored), valueDecimals(geometry)) + "  " +
           densityText(Volume::densityOf(stored)) + "  opacity " + fixed(opacity, 2);
}

EdgeLetters edgeLetters(const ScanGeometry& g, ViewId view, SliceConvention convention)
{
    // The 3D view has no edge letters: all four are 0.
    if (view != TopView && view != SideView && view != FrontView)
        return {0, 0, 0, 0};
    const ViewAxes a = viewAxes(view, convention);
    // Left and top name the negative ends of the across and down axes, right and bottom the
    // positive ends.
    return {patientDirectionLetter(g, a.across, -a.acrossSign),
            patientDirectionLetter(g, a.across, a.acrossSign),
            patientDirectionLetter(g, a.down, -a.downSign),
            patientDirectionLetter(g, a.down, a.downSign)};
}

std::string directionLetters(const std::array<double, 3>& lps)
{
    const double length = std::sqrt(lps[0] * lps[0] + lps[1] * lps[1] + lps[2] * lps[2]);
    std::array<int, 3> order = {0, 1, 2};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::fabs(lps[std::size_t(a)]) > std::fabs(lps[std::size_t(b)]);
    });
    const char towards[3] = {'L', 'P', 'S'}, from[3] = {'R', 'A', 'I'};
    std::string letters;
    for (int p : order) {
        const double part = lps[std::size_t(p)];
        if (length > 0.0 && std::fabs(part) >= LETTER_SHARE * length)
            letters += part > 0.0 ? towards[p] : from[p];
    }
    return letters;
}

EdgeTexts edgeTexts(const Viewer& viewer, ViewId view, const ViewRect& rect)
{
    const ScanGeometry& g = viewer.volume->getScanGeometry();
    // No letters for an unoriented scan or for the 3D view.
    if (!g.oriented || (view != TopView && view != SideView && view != FrontView))
        return {};
    // Planes not turned: one letter per edge from the scan's axes.
    if (!viewer.views.planes.turned()) {
        const EdgeLetters e = edgeLetters(g, view, viewer.views.convention);
        return {std::string(1, e.left), std::string(1, e.right), std::string(1, e.top),
                std::string(1, e.bottom)};
    }
    // The screen's rightward and downward directions on the turned plane, in the patient.
    const PlaneView plane = planeViewOf(viewer, view, rect);
    const ViewAxes a = viewAxes(view, plane.convention);
    const auto patient = [&](int axis, int sign) {
        // The view's signed axis turned with the plane and given in patient terms.
        return patientDirectionOf(g, plane.map.turn(scale(axisVector(axis), sign)));
    };
    return {directionLetters(patient(a.across, -a.acrossSign)),
            directionLetters(patient(a.across, a.acrossSign)),
            directionLetters(patient(a.down, -a.downSign)),
            directionLetters(patient(a.down, a.downSign))};
}

std::string sliceViewLabel(ViewId view, float slice, const ScanGeometry& geometry,
                           const SampleIndex& count, SlabMode slabMode, float slabThickness)
{
    const std::string label = labelHead(view, slice, slabMode, slabThickness);
    if (view != TopView && view != SideView && view != FrontView)
        return label;
    const int axis = normalAxisOf(view);
    float middle[3] = {0.5f, 0.5f, 0.5f};
    middle[axis] = slice;
    // The sample at the middle of the slice, for the two in-plane indices.
    const std::optional<SampleIndex> sample =
        sampleAt(Vector3(middle[0], middle[1], middle[2]), count);
    if (!sample)
        return label;
    // The slice lies between the centres of the samples it blends, at slice * count - 0.5
    // samples along its axis (kept to the first and last sample): positions are linear in it.
    const int samples = count[std::size_t(axis)];
    // E.g. slice 0.5 of 100 samples is 49.5: first 49, next 50, and the mm lie halfway between
    // their positions.
    const double along = std::clamp(double(slice) * samples - 0.5, 0.0, double(samples - 1));
    SampleIndex first = *sample, next = *sample;
    first[std::size_t(axis)] = int(std::floor(along));
    next[std::size_t(axis)] = std::min(first[std::size_t(axis)] + 1, samples - 1);
    // The patient axis that the view's normal axis maps to.
    const auto p = std::size_t(patientAxisOf(geometry, axis).axis);
    const double from = patientPositionOf(geometry, first)[p];
    const double mm =
        from + (along - first[std::size_t(axis)]) * (patientPositionOf(geometry, next)[p] - from);
    // A middle dot, UTF-8, then the plane's position in mm.
    return label + " \u00B7 " + fixed(mm, 1) + " mm";
}

std::string turnedViewLabel(ViewId view, float slice, const ScanGeometry& geometry,
                            const std::array<double, 3>& centre,
                            const std::array<double, 3>& normal, SlabMode slabMode,
                            float slabThickness)
{
    const std::array<double, 3> along = patientDirectionOf(geometry, normal);
    std::size_t axis = 0;
    // The patient axis the normal lies most along; ties keep the lower axis.
    for (std::size_t p = 1; p < 3; ++p)
        if (std::fabs(along[p]) > std::fabs(along[axis]))
            axis = p;
    return labelHead(view, slice, slabMode, slabThickness) + " \u00B7 " +
           fixed(patientPositionAt(geometry, centre)[axis], 1) + " mm";
}

std::string sliceLabelOf(const Viewer& viewer, ViewId view)
{
    const ViewState& v = viewer.views;
    const Volume& volume = *viewer.volume;
    // The 3D view has no slice: 0.
    const float slice = view == VolumeView ? 0.0f : v.slicePosition(normalAxisOf(view));
    const SampleIndex count = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    if (!v.planes.turned() || view == VolumeView)
        return sliceViewLabel(view, slice, volume.getScanGeometry(), count, v.slabMode,
                              v.slabThickness);
    // The crosshair's centre in samples, from the first sample's centre.
    const Point3 extent = boxExtent(viewer);
    const Vector3 centre =
        textureOf(crosshairCentre(v.planes, squareCentre(viewer), extent), extent);
    const float c[3] = {centre.getX(), centre.getY(), centre.getZ()};
    std::array<double, 3> samples;
    // Texture coordinates to samples from the first sample's centre, as readPoint counts them.
    for (std::size_t a = 0; a < 3; ++a)
        samples[a] = double(c[a]) * count[a] - 0.5;
    // The view's normal turned with the planes' frame.
    const Point3 normal = v.planes.frame.turn(axisVector(normalAxisOf(view)));
    return turnedViewLabel(view, slice, volume.getScanGeometry(), samples, normal, v.slabMode,
                           v.slabThickness);
}

std::string bitmapFontText(const std::string& utf8)
{
    std::string text;
    for (std::size_t n = 0; n < utf8.size(); ++n) {
        const auto c = static_cast<unsigned char>(utf8[n]);
        if (c < 0x80) {
            text += char(c);
        } else if ((c == 0xC2 || c == 0xC3) && n + 1 < utf8.size()) {
            // Two bytes for U+0080..U+00FF: the Latin-1 character itself.
            text += char(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++n]) & 0x3F));
        } else if (c >= 0xC0) {
            // The lead byte of another character: one '?' for all its bytes.
            text += '?';
            while (n + 1 < utf8.size() && (static_cast<unsigned char>(utf8[n + 1]) & 0xC0) == 0x80)
                ++n;
        }
    }
    return text;
}

std::optional<std::string> overlayLine(const Viewer& viewer, const SampleReadout& readout)
{
    const std::optional<double> value = overlayValueAt(
        viewer.overlay, {readout.position[0], readout.position[1], readout.position[2]});
    // No line without an overlay value at the readout's position.
    if (!value)
        return std::nullopt;
    return overlayReadout(viewer.overlay, *value);
}
