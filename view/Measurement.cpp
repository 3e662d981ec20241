// Measurements in the slice views; see Measurement.h.
#include "Measurement.h"

#include "Overlay.h"

#include "../volume/Volume.h"
#include "Readout.h"

#include <algorithm>
#include <cmath>
#include <map>

Point3 planePointAt(const PlaneView& plane, PixelPoint at)
{
    // `at` is used as given, with no half-pixel added here; measurementUnderPointer passes pixel
    // centres.
    return millimetresOf(planeCoordinatesAt(plane, at.x, at.y), plane.extent);
}

double rulerLength(const Point3& from, const Point3& to)
{
    const Point3 d = subtract(to, from);
    return std::sqrt(dot(d, d));
}

EllipseStatistics ellipseStatistics(const Volume& volume, const PlaneView& plane,
                                    const Point3& from, const Point3& to, bool nearest,
                                    const OverlayView* overlay)
{
    // std::map keeps the labels sorted by value, so s.labels comes out in increasing label order.
    const bool labelled = overlay && overlay->kind == OverlayKind::Labels;
    std::map<unsigned, long> labels;
    // The ellipse in the square plane, texture coordinates along the view's two axes.
    const ViewAxes axes = viewAxes(plane.view, plane.convention);
    // `back` carries mm points of the turned plane onto the square plane. `square` keeps only the
    // texture coordinates along the view's two axes.
    const RigidMap back = plane.map.inverse();
    const auto square = [&](const Point3& p) {
        const Vector3 t = textureOf(back.apply(p), plane.extent);
        const float c[3] = {t.getX(), t.getY(), t.getZ()};
        return std::array<double, 2>{c[axes.across], c[axes.down]};
    };
    const std::array<double, 2> a = square(from), b = square(to);
    const int count[3] = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    const int along[2] = {axes.across, axes.down};
    double centre[2], radius[2]; // mm along the view's two axes
    int first[2], last[2];       // the samples whose centres the box holds
    for (int n = 0; n < 2; ++n) {
        const double extent = plane.extent[std::size_t(along[n])];
        centre[n] = (a[n] + b[n]) / 2.0 * extent;
        radius[n] = std::fabs(b[n] - a[n]) / 2.0 * extent;
        const int samples = count[along[n]];
        const double low = std::min(a[n], b[n]), high = std::max(a[n], b[n]);
        // These are the indices whose centres (i + 0.5) / samples fall in [low, high], clamped to
        // the data. For example, 10 samples with low 0.12 and high 0.48 give ceil(0.7) = 1 and
        // floor(4.3) = 4, which are centres 0.15 to 0.45.
        first[n] = std::max(0, int(std::ceil(low * samples - 0.5)));
        last[n] = std::min(samples - 1, int(std::floor(high * samples - 0.5)));
    }
    EllipseStatistics s;
    // The area is set even for a flat box. A zero radius returns here with no points, before the
    // division by radius below.
    s.area = M_PI * radius[0] * radius[1];
    if (!(radius[0] > 0.0 && radius[1] > 0.0))
        return s;
    double sum = 0.0, squares = 0.0;
    for (int j = first[1]; j <= last[1]; ++j)
        for (int i = first[0]; i <= last[0]; ++i) {
            float t[3];
            t[along[0]] = float((i + 0.5) / count[along[0]]);
            t[along[1]] = float((j + 0.5) / count[along[1]]);
            t[normalAxisOf(plane.view)] = plane.slice;
            // These are normalised ellipse coordinates, and a point lies inside when x² + y² ≤ 1.
            const double x =
                (t[along[0]] * plane.extent[std::size_t(along[0])] - centre[0]) / radius[0];
            const double y =
                (t[along[1]] * plane.extent[std::size_t(along[1])] - centre[1]) / radius[1];
            if (x * x + y * y > 1.0)
                continue;
            // The square-plane sample centre is carried onto the turned plane. Where readPoint
            // gives none the point is off the data and is not counted.
            const std::optional<SampleReadout> r =
                readPoint(volume, turnedCoordinates(plane, Vector3(t[0], t[1], t[2])), nearest);
            if (!r)
                continue;
            s.valueDecimals = std::max(s.valueDecimals, r->valueDecimals);
            // While points is still 0, the first value sets both the minimum and the maximum.
            s.minimum = s.points ? std::min(s.minimum, r->value) : r->value;
            s.maximum = s.points ? std::max(s.maximum, r->value) : r->value;
            sum += r->value;
            squares += r->value * r->value;
            ++s.points;
            if (!labelled)
                continue;
            const std::optional<double> label =
                overlayValueAt(*overlay, {r->position[0], r->position[1], r->position[2]});
            if (label && *label > 0.0)
                ++labels[unsigned(*label)];
        }
    for (const auto& [label, points] : labels)
        s.labels.push_back(
            {label, overlay->labels ? lookOf(*overlay->labels, label).name : "", points});
    if (s.points == 0)
        return s;
    s.mean = sum / double(s.points);
    if (s.points > 1)
        s.deviation = std::sqrt(std::max(0.0, (squares - sum * s.mean) / double(s.points - 1)));
    return s;
}
