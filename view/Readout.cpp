// The pointer's readout and the slice views' patient directions; see Readout.h.
#include "Readout.h"

#include "../volume/Volume.h"
#include "SlicePointer.h"
#include "SliceRange.h"
#include "SliceZoom.h"
#include "ViewAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The range the view shows and its own slice position.
struct SliceOfView {
    SliceRange range;
    float slice;
};
SliceOfView sliceOfView(ViewId view, const ViewState& views, const ViewLayoutState& area)
{
    return {shownSliceRange(view, area, views), views.slicePosition(normalAxisOf(view))};
}

// A number with `decimals` decimals, never "-0".
std::string fixed(double value, int decimals)
{
    char vcNumber[64];
    std::snprintf(vcNumber, sizeof vcNumber, "%.*f", decimals, value);
    const std::string text = vcNumber;
    return text.find_first_not_of("-0.") == std::string::npos && text[0] == '-' ? text.substr(1)
                                                                                : text;
}

const int MAX_DECIMALS = 9;

// Decimals that tell apart values one 4095th of the mapped range apart (none when exact). A
// range of one value (a constant volume) gets the fewest that show that value to seven
// significant digits, as a float holds it.
int valueDecimals(const ScanGeometry& geometry)
{
    if (exactFileValues(geometry))
        return 0;
    const SampleMapping& m = geometry.mapping;
    const double step = (m.hi - m.lo) / Volume::MAX_SAMPLE;
    if (step == 0.0 && std::isfinite(m.lo)) {
        int decimals = 0;
        for (double p = 1.0; decimals < MAX_DECIMALS; ++decimals, p *= 10.0)
            if (std::fabs(std::round(m.lo * p) / p - m.lo) <= std::fabs(m.lo) * 1e-7)
                break;
        return decimals;
    }
    if (!(step > 0.0) || !std::isfinite(step))
        return 0;
    return std::clamp(int(std::ceil(-std::log10(step))), 0, MAX_DECIMALS);
}

std::string valueText(const SampleReadout& r)
{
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

} // namespace

std::optional<PointedSample> sampleUnderPointer(int x, int y, const ViewState& views,
                                                const ViewLayoutState& area,
                                                const SampleIndex& count)
{
    const int W = area.viewportWidth, H = area.viewportHeight;
    const ViewId view = sliceViewAt(x, y, views.maximisedView, W, H);
    if (view == NoView)
        return std::nullopt;
    const ViewRect rect = viewRect(view, views.maximisedView != NoView, W, H);
    const SliceOfView s = sliceOfView(view, views, area);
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
        return std::size_t(s[0]) +
               std::size_t(count[0]) * (std::size_t(s[1]) + std::size_t(count[1]) * s[2]);
    };
    const auto read = [&](const SampleIndex& s) {
        const std::size_t index = indexOf(s);
        return readSample(volume.getScanGeometry(), s, volume.getVoxels()[index].sample,
                          volume.specialValueAt(index));
    };
    if (mode == SlabOff)
        return read(sample);
    const auto axis = std::size_t(normalAxisOf(view));
    const int samples = count[axis];
    const float at = sliceCoordinate(plane, samples);
    const SlabSpan span = slabSpan(thickness, volume.getSpacing()[axis], at, samples);
    // Along the normal from the plane outwards, so that of equal values the nearest wins.
    SampleIndex best = sample;
    double sum = 0.0;
    for (int distance = 0; distance < span.count; ++distance)
        for (int sign : {1, -1}) {
            const int step = sign * distance;
            if (step < span.first || step >= span.first + span.count || (sign < 0 && !distance))
                continue;
            SampleIndex s = sample;
            s[axis] = nearestSample(slabCoordinate(at, step, samples), samples);
            const std::uint16_t value = volume.getVoxels()[indexOf(s)].sample;
            const std::uint16_t held = volume.getVoxels()[indexOf(best)].sample;
            sum += fileValueOf(volume.getScanGeometry(), value);
            if ((mode == SlabMaximum && value > held) || (mode == SlabMinimum && value < held))
                best = s;
        }
    if (mode != SlabMean)
        return read(best);
    // The mean in the file's units (linear in the samples), its density from the samples' mean.
    SampleReadout r = read(sample);
    const ScanGeometry& g = volume.getScanGeometry();
    r.value = sum / span.count;
    const double low = fileValueOf(g, 0), high = fileValueOf(g, Volume::MAX_SAMPLE);
    r.density = high > low ? float((r.value - low) / (high - low)) : r.density;
    r.valueDecimals = std::max(r.valueDecimals, 1);
    r.special = SpecialValue::Finite;
    return r;
}

std::string sampleLine(const SampleReadout& r)
{
    const auto& i = r.fileIndex;
    const auto& p = r.position;
    return "[" + std::to_string(i[0]) + " " + std::to_string(i[1]) + " " + std::to_string(i[2]) +
           "]  (" + fixed(p[0], 1) + ", " + fixed(p[1], 1) + ", " + fixed(p[2], 1) + ") mm  " +
           valueText(r) + "  " + densityText(r.density);
}

std::string stripLine(const ScanGeometry& geometry, int dichte, float opacity)
{
    const auto stored = std::uint16_t(std::clamp(dichte, 0, int(Volume::MAX_SAMPLE)));
    return fixed(fileValueOf(geometry, stored), valueDecimals(geometry)) + "  " +
           densityText(Volume::densityOf(stored)) + "  opacity " + fixed(opacity, 2);
}

EdgeLetters edgeLetters(const ScanGeometry& g, ViewId view, SliceConvention convention)
{
    if (view != TopView && view != SideView && view != FrontView)
        return {0, 0, 0, 0};
    const ViewAxes a = viewAxes(view, convention);
    return {patientDirectionLetter(g, a.across, -a.acrossSign),
            patientDirectionLetter(g, a.across, a.acrossSign),
            patientDirectionLetter(g, a.down, -a.downSign),
            patientDirectionLetter(g, a.down, a.downSign)};
}

std::string sliceViewLabel(ViewId view, float slice, const ScanGeometry& geometry,
                           const SampleIndex& count, SlabMode slabMode, float slabThickness)
{
    std::string label = viewLabel(view, slice);
    if (view != TopView && view != SideView && view != FrontView)
        return label;
    if (slabMode != SlabOff)
        label = label.substr(0, label.find('\n') + 1) + slabLabelName(slabMode) + " " +
                fixed(slabThickness, 1) + " mm";
    const int axis = normalAxisOf(view);
    float middle[3] = {0.5f, 0.5f, 0.5f};
    middle[axis] = slice;
    const std::optional<SampleIndex> sample =
        sampleAt(Vector3(middle[0], middle[1], middle[2]), count);
    if (!sample)
        return label;
    // The slice lies between the centres of the samples it blends, at slice * count - 0.5
    // samples along its axis (kept to the first and last sample): positions are linear in it.
    const int samples = count[std::size_t(axis)];
    const double along = std::clamp(double(slice) * samples - 0.5, 0.0, double(samples - 1));
    SampleIndex first = *sample, next = *sample;
    first[std::size_t(axis)] = int(std::floor(along));
    next[std::size_t(axis)] = std::min(first[std::size_t(axis)] + 1, samples - 1);
    const auto p = std::size_t(patientAxisOf(geometry, axis).axis);
    const double from = patientPositionOf(geometry, first)[p];
    const double mm =
        from + (along - first[std::size_t(axis)]) * (patientPositionOf(geometry, next)[p] - from);
    return label + " \u00B7 " + fixed(mm, 1) + " mm";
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
