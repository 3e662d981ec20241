// Placing one data set on another's samples; see Placement.h.
#include "Placement.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

SampleFrame sampleFrameOf(const ScanGeometry& geometry)
{
    // The position is affine in the samples: its value at 0 and its change along each axis.
    SampleFrame frame;
    frame.origin = patientPositionAt(geometry, {0.0, 0.0, 0.0});
    for (std::size_t a = 0; a < 3; ++a) {
        Triple unit = {0.0, 0.0, 0.0};
        unit[a] = 1.0;
        const Triple p = patientPositionAt(geometry, unit);
        for (std::size_t c = 0; c < 3; ++c)
            frame.axes[a][c] = p[c] - frame.origin[c];
    }
    return frame;
}

Triple patientOf(const SampleFrame& frame, const Triple& samples)
{
    Triple p = frame.origin;
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t c = 0; c < 3; ++c)
            p[c] += frame.axes[a][c] * samples[a];
    return p;
}

std::optional<Triple> samplesOf(const SampleFrame& frame, const Triple& patient)
{
    // Cramer's rule on the axes as columns.
    const auto& u = frame.axes[0];
    const auto& v = frame.axes[1];
    const auto& w = frame.axes[2];
    const auto det = [](const Triple& a, const Triple& b, const Triple& c) {
        return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    };
    const double d = det(u, v, w);
    if (!(std::fabs(d) > 1e-12) || !std::isfinite(d))
        return std::nullopt;
    const Triple r = {patient[0] - frame.origin[0], patient[1] - frame.origin[1],
                      patient[2] - frame.origin[2]};
    return Triple{det(r, v, w) / d, det(u, r, w) / d, det(u, v, r) / d};
}

namespace {

// The corners of a data set's box (its voxels' outer faces) in the patient.
std::array<Triple, 8> boxCorners(const SampleFrame& frame, const SampleIndex& count)
{
    std::array<Triple, 8> corners;
    for (int n = 0; n < 8; ++n)
        corners[std::size_t(n)] =
            patientOf(frame, {(n & 1) ? count[0] - 0.5 : -0.5, (n & 2) ? count[1] - 0.5 : -0.5,
                              (n & 4) ? count[2] - 0.5 : -0.5});
    return corners;
}

Triple minus(const Triple& a, const Triple& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Triple crossOf(const Triple& a, const Triple& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dotOf(const Triple& a, const Triple& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

bool boxesMeet(const SampleFrame& a, const SampleIndex& countA, const SampleFrame& b,
               const SampleIndex& countB)
{
    // Two boxes share volume unless a separating axis parts them: the faces' normals of either
    // and the cross products of their edges.
    const std::array<Triple, 8> ca = boxCorners(a, countA), cb = boxCorners(b, countB);
    std::vector<Triple> axes;
    for (const SampleFrame* f : {&a, &b})
        for (std::size_t i = 0; i < 3; ++i)
            axes.push_back(crossOf(f->axes[(i + 1) % 3], f->axes[(i + 2) % 3]));
    for (const Triple& ea : a.axes)
        for (const Triple& eb : b.axes)
            axes.push_back(crossOf(ea, eb));
    for (const Triple& axis : axes) {
        if (dotOf(axis, axis) < 1e-18)
            continue;
        double loA = HUGE_VAL, hiA = -HUGE_VAL, loB = HUGE_VAL, hiB = -HUGE_VAL;
        for (const Triple& p : ca) {
            loA = std::min(loA, dotOf(p, axis));
            hiA = std::max(hiA, dotOf(p, axis));
        }
        for (const Triple& p : cb) {
            loB = std::min(loB, dotOf(p, axis));
            hiB = std::max(hiB, dotOf(p, axis));
        }
        const double slack = 1e-9 * (std::fabs(hiA - loA) + std::fabs(hiB - loB));
        if (hiA <= loB + slack || hiB <= loA + slack)
            return false;
    }
    return true;
}

SampleFrame gridFrame(const SampleFrame& samples, const Triple& ratio)
{
    SampleFrame frame;
    frame.origin =
        patientOf(samples, {0.5 * ratio[0] - 0.5, 0.5 * ratio[1] - 0.5, 0.5 * ratio[2] - 0.5});
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t c = 0; c < 3; ++c)
            frame.axes[a][c] = samples.axes[a][c] * ratio[a];
    return frame;
}

namespace {

// The value of the sample nearest u (in samples, within the box).
inline double nearestValue(const SampleIndex& count, const std::uint16_t* values, const Triple& u)
{
    std::size_t s[3];
    for (std::size_t a = 0; a < 3; ++a)
        s[a] = std::size_t(std::clamp(int(std::floor(u[a] + 0.5)), 0, count[a] - 1));
    return values[s[0] + std::size_t(count[0]) * (s[1] + std::size_t(count[1]) * s[2])];
}

// The blend of the eight samples around u (within the box), kept to the data at its faces.
inline double blendedValue(const SampleIndex& count, const std::uint16_t* values, const Triple& u)
{
    std::size_t low[3], next[3];
    double w[3];
    for (std::size_t a = 0; a < 3; ++a) {
        const double kept = std::clamp(u[a], 0.0, double(count[a] - 1));
        const int first = std::min(int(std::floor(kept)), count[a] - 1);
        low[a] = std::size_t(first);
        next[a] = std::size_t(std::min(first + 1, count[a] - 1));
        w[a] = kept - first;
    }
    const std::size_t row = std::size_t(count[0]), slice = row * std::size_t(count[1]);
    const auto at = [&](std::size_t x, std::size_t y, std::size_t z) {
        return double(values[x + row * y + slice * z]);
    };
    const double c00 =
        at(low[0], low[1], low[2]) * (1.0 - w[0]) + at(next[0], low[1], low[2]) * w[0];
    const double c10 =
        at(low[0], next[1], low[2]) * (1.0 - w[0]) + at(next[0], next[1], low[2]) * w[0];
    const double c01 =
        at(low[0], low[1], next[2]) * (1.0 - w[0]) + at(next[0], low[1], next[2]) * w[0];
    const double c11 =
        at(low[0], next[1], next[2]) * (1.0 - w[0]) + at(next[0], next[1], next[2]) * w[0];
    return (c00 * (1.0 - w[1]) + c10 * w[1]) * (1.0 - w[2]) +
           (c01 * (1.0 - w[1]) + c11 * w[1]) * w[2];
}

inline bool withinBox(const SampleIndex& count, const Triple& u)
{
    for (std::size_t a = 0; a < 3; ++a)
        if (!(u[a] >= -0.5 && u[a] <= count[a] - 0.5))
            return false;
    return true;
}

} // namespace

std::optional<double> overlaySampleAt(const SampleIndex& count, const std::uint16_t* values,
                                      const Triple& u, bool labels)
{
    if (!withinBox(count, u))
        return std::nullopt;
    return labels ? nearestValue(count, values, u) : blendedValue(count, values, u);
}

namespace {

// Whether two frames put every point of a grid in the same place, to well within a sample.
bool sameFrame(const SampleFrame& a, const SampleFrame& b)
{
    double scale = 0.0;
    for (const Triple& axis : a.axes)
        scale = std::max(scale, std::sqrt(dotOf(axis, axis)));
    const double tolerance = 1e-6 * scale;
    for (std::size_t c = 0; c < 3; ++c) {
        if (!(std::fabs(a.origin[c] - b.origin[c]) <= tolerance))
            return false;
        for (std::size_t n = 0; n < 3; ++n)
            if (!(std::fabs(a.axes[n][c] - b.axes[n][c]) <= tolerance))
                return false;
    }
    return true;
}

std::uint16_t mapCode(double sample)
{
    return std::uint16_t(1.0 + std::floor(sample * MAP_CODE_SCALE + 0.5));
}

} // namespace

bool sameGrid(const SampleFrame& a, const SampleIndex& countA, const SampleFrame& b,
              const SampleIndex& countB)
{
    return countA == countB && sameFrame(a, b);
}

bool placeOverlay(const SampleFrame& target, const SampleIndex& targetCount,
                  const SampleFrame& overlay, const SampleIndex& overlayCount,
                  const std::uint16_t* values, bool labels, std::vector<std::uint16_t>& placed)
{
    const std::size_t total =
        std::size_t(targetCount[0]) * std::size_t(targetCount[1]) * std::size_t(targetCount[2]);
    try {
        placed.assign(total, 0);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // The same grid (a segmentation made on the scan itself): every point is a sample.
    if (sameGrid(target, targetCount, overlay, overlayCount)) {
        for (std::size_t n = 0; n < total; ++n)
            placed[n] = labels ? values[n] : mapCode(values[n]);
        return true;
    }
    // The overlay's samples along the target's axes change by a fixed step per point.
    const std::optional<Triple> start = samplesOf(overlay, patientOf(target, {0.0, 0.0, 0.0}));
    if (!start)
        return true;
    std::array<Triple, 3> step;
    for (std::size_t a = 0; a < 3; ++a) {
        Triple unit = {0.0, 0.0, 0.0};
        unit[a] = 1.0;
        step[a] = minus(*samplesOf(overlay, patientOf(target, unit)), *start);
    }
    // Row by row: the points of a row within the box are one run of x, found from the row's
    // start and step; the rest of the row stays 0.
    std::size_t n = 0;
    for (int z = 0; z < targetCount[2]; ++z)
        for (int y = 0; y < targetCount[1]; ++y, n += std::size_t(targetCount[0])) {
            Triple rowStart;
            for (std::size_t a = 0; a < 3; ++a)
                rowStart[a] = (*start)[a] + step[1][a] * y + step[2][a] * z;
            double from = 0.0, to = targetCount[0] - 1.0;
            for (std::size_t a = 0; a < 3; ++a) {
                const double lo = -0.5 - rowStart[a], hi = overlayCount[a] - 0.5 - rowStart[a];
                const double d = step[0][a];
                if (std::fabs(d) < 1e-12) {
                    if (!(lo <= 0.0 && hi >= 0.0))
                        to = -1.0;
                    continue;
                }
                from = std::max(from, std::min(lo / d, hi / d));
                to = std::min(to, std::max(lo / d, hi / d));
            }
            // The run's ends rounded inwards, each point still checked at the run's edges.
            const int first = std::max(0, int(std::floor(from)));
            const int last = std::min(targetCount[0] - 1, int(std::ceil(to)));
            for (int x = first; x <= last; ++x) {
                const Triple u = {rowStart[0] + step[0][0] * x, rowStart[1] + step[0][1] * x,
                                  rowStart[2] + step[0][2] * x};
                if ((x == first || x == last) && !withinBox(overlayCount, u))
                    continue;
                placed[n + std::size_t(x)] =
                    labels ? std::uint16_t(nearestValue(overlayCount, values, u))
                           : mapCode(blendedValue(overlayCount, values, u));
            }
        }
    return true;
}
