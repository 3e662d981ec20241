// The measurements' geometry; see MeasurementState.h.
#include "MeasurementState.h"

#include "../volume/Volume.h"
#include "Crosshair.h"
#include "Viewer.h"

#include <algorithm>
#include <cmath>

namespace {

// The unit directions of the view's two axes on a measurement's plane, mm, either way along
// them (the convention chooses the way, not the axes).
struct PlaneAxes {
    Point3 across, down;
};
PlaneAxes axesOf(const Measurement& m)
{
    // DataAxes is used whatever the view's convention, so only the axes are fixed and not their
    // way. The measurement's stored map turns them onto its plane.
    const ViewAxes a = viewAxes(m.view, SliceConvention::DataAxes);
    return {m.map.turn(axisVector(a.across)), m.map.turn(axisVector(a.down))};
}

// The corners of an ellipse's box in the order of its handles: `from`, `to`, then the corner
// across from `from` and the one down from it.
std::array<Point3, 4> boxCorners(const Measurement& m, const PlaneAxes& axes)
{
    // The diagonal is split along the two axes. For from (0,0,0) and to (4,2,0), with across along
    // x and down along y, the corners are (4,0,0) then (0,2,0).
    const Point3 d = subtract(m.to, m.from);
    const Point3 across = scale(axes.across, dot(d, axes.across));
    const Point3 down = scale(axes.down, dot(d, axes.down));
    return {m.from, m.to, add(m.from, across), add(m.from, down)};
}

// The same point put on the measurement's plane along its normal.
Point3 ontoPlane(const Measurement& m, const Point3& p)
{
    const Point3 n = normalOf(m);
    // This removes the part of p − from along the normal, so the result lies on the plane through
    // `from`.
    return subtract(p, scale(n, dot(subtract(p, m.from), n)));
}

float squaredDistance(PixelPoint a, PixelPoint b)
{
    // The distance is squared, so it is compared with HANDLE_REACH² and no root is taken.
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

PlaneView planeOf(const Measurement& m, const PlaneView& shown)
{
    // The layout comes from `shown`, while the view, map and slice are the measurement's own.
    PlaneView plane = shown;
    plane.view = m.view;
    plane.map = m.map;
    plane.slice = m.slice;
    return plane;
}

Point3 normalOf(const Measurement& m)
{
    return m.map.turn(axisVector(normalAxisOf(m.view)));
}

bool shownOn(const Measurement& m, const PlaneView& plane, const SampleIndex& count)
{
    const Point3 n = planeNormal(plane);
    // The planes must be parallel, facing either way.
    if (std::fabs(dot(n, normalOf(m))) < 1.0 - 1e-6)
        return false;
    // A sample's step along the normal: where it crosses the samples of an axis fastest.
    double step = HUGE_VAL;
    // Per axis, a sample's spacing divided by |n[a]| is the distance along n that crosses one
    // sample of that axis; the smallest is kept. For n = (0,0,1), 100 mm and 50 samples give 2 mm,
    // so the measurement is shown within 1 mm.
    for (std::size_t a = 0; a < 3; ++a)
        if (std::fabs(n[a]) > 1e-9)
            step = std::min(step, plane.extent[a] / count[a] / std::fabs(n[a]));
    // The reference point is the middle of the square plane at its slice, carried onto the view's
    // turned plane.
    float middle[3] = {0.5f, 0.5f, 0.5f};
    middle[normalAxisOf(plane.view)] = plane.slice;
    const Point3 on = millimetresOf(
        turnedCoordinates(plane, Vector3(middle[0], middle[1], middle[2])), plane.extent);
    return std::fabs(dot(subtract(m.from, on), n)) <= 0.5 * step;
}

MeasurementShape measurementShape(const Measurement& m, const PlaneView& plane)
{
    const auto pixelOf = [&](const Point3& p) {
        return planePixelOf(plane, textureOf(p, plane.extent));
    };
    MeasurementShape shape;
    if (m.kind == MeasurementKind::Ruler) {
        shape.grips = shape.points = 2;
        shape.grip[0] = shape.point[0] = pixelOf(m.from);
        shape.grip[1] = shape.point[1] = pixelOf(m.to);
    } else {
        const PlaneAxes axes = axesOf(m);
        const std::array<Point3, 4> corners = boxCorners(m, axes);
        shape.grips = 4;
        for (std::size_t n = 0; n < 4; ++n)
            shape.grip[n] = pixelOf(corners[n]);
        // The outline is the centre plus half the diagonal's parts times cos and sin. Its 65
        // points end where they start, since n = ELLIPSE_SEGMENTS gives a = 2π.
        const Point3 centre = scale(add(m.from, m.to), 0.5);
        const Point3 d = subtract(m.to, m.from);
        const Point3 across = scale(axes.across, dot(d, axes.across) / 2.0);
        const Point3 down = scale(axes.down, dot(d, axes.down) / 2.0);
        shape.points = ELLIPSE_SEGMENTS + 1;
        for (int n = 0; n <= ELLIPSE_SEGMENTS; ++n) {
            const double a = 2.0 * M_PI * n / ELLIPSE_SEGMENTS;
            shape.point[std::size_t(n)] =
                pixelOf(add(centre, add(scale(across, std::cos(a)), scale(down, std::sin(a)))));
        }
    }
    // Right of the measurement, or left of it, level with its top.
    const auto first = shape.grip.begin(), last = first + shape.grips;
    // The text's place comes from the handles only; for an ellipse these are its box's corners.
    const auto [left, right] =
        std::minmax_element(first, last, [](PixelPoint a, PixelPoint b) { return a.x < b.x; });
    const float top =
        std::min_element(first, last, [](PixelPoint a, PixelPoint b) { return a.y < b.y; })->y;
    shape.text = {right->x + 2.0f * HANDLE_RADIUS, top + 12.0f};
    shape.textEnd = left->x - 2.0f * HANDLE_RADIUS;
    return shape;
}

std::optional<MeasurementHit> measurementAt(const MeasurementState& state, const PlaneView& plane,
                                            const SampleIndex& count, PixelPoint at, float reach)
{
    std::optional<MeasurementHit> grip, line;
    // The search starts at HANDLE_REACH², so only handles within reach can be taken.
    float nearest = HANDLE_REACH * HANDLE_REACH;
    // The latest first: it is drawn over the earlier ones.
    for (std::size_t n = state.items.size(); n-- > 0;) {
        const Measurement& m = state.items[n];
        if (!shownOn(m, plane, count))
            continue;
        const MeasurementShape shape = measurementShape(m, plane);
        for (int g = 0; g < shape.grips; ++g) {
            const float d = squaredDistance(shape.grip[std::size_t(g)], at);
            // A strictly nearer handle replaces the held one. An equal distance is taken only
            // while none is held, so an earlier measurement cannot take a tie from a later one; it
            // also admits a handle at exactly HANDLE_REACH.
            if (d < nearest || (!grip && d <= nearest)) {
                nearest = d;
                grip = MeasurementHit{n, g};
            }
        }
        // Only the first, latest, measurement whose line or outline lies within `reach` is kept.
        for (int p = 0; !line && p + 1 < shape.points; ++p)
            if (segmentDistance(shape.point[std::size_t(p)], shape.point[std::size_t(p) + 1], at) <=
                reach)
                line = MeasurementHit{n, WHOLE_MEASUREMENT};
    }
    // A handle wins over a line, even when the line's measurement is later.
    return grip ? grip : line;
}

int moveMeasurement(Measurement& m, int grip, const Point3& from, const Point3& to)
{
    const Point3 at = ontoPlane(m, to);
    if (grip == WHOLE_MEASUREMENT) {
        // The whole measurement shifts by the difference of the two points put onto its plane, so
        // the pointer's motion along the normal is ignored.
        const Point3 way = subtract(at, ontoPlane(m, from));
        m.from = add(m.from, way);
        m.to = add(m.to, way);
        return grip;
    }
    if (m.kind == MeasurementKind::Ruler) {
        (grip == 0 ? m.from : m.to) = at;
        return grip;
    }
    // The corner across the box stays; the moved one becomes `to`.
    const std::array<Point3, 4> corners = boxCorners(m, axesOf(m));
    // The handles pair as from with to, and the across corner with the down corner. For example,
    // dragging handle 2 makes corner 3 the new `from`, and the dragged handle becomes handle 1.
    const int opposite[4] = {1, 0, 3, 2};
    m.from = corners[std::size_t(opposite[grip])];
    m.to = at;
    return 1;
}

void numberMeasurement(MeasurementState& state, Measurement& m)
{
    // Pre-increment makes the first number 1. The counters only grow until reset.
    m.number = m.kind == MeasurementKind::Ruler ? ++state.rulers : ++state.ellipses;
}

void measure(Measurement& m, const PlaneView& shown, const Volume& volume, bool nearest,
             const OverlayView* overlay)
{
    if (m.kind == MeasurementKind::Ruler)
        m.length = rulerLength(m.from, m.to);
    else
        m.statistics = ellipseStatistics(volume, planeOf(m, shown), m.from, m.to, nearest, overlay);
}

PlaneView shownPlane(const Viewer& viewer, ViewId view)
{
    return planeViewOf(viewer, view,
                       viewRect(view, viewer.views.maximisedView == view,
                                viewer.layout.viewportWidth, viewer.layout.viewportHeight));
}

std::optional<MeasurementHit> measurementUnderPointer(const Viewer& viewer, ViewId view, int x,
                                                      int y, float reach)
{
    if (view == NoView || viewer.measurements.items.empty())
        return std::nullopt;
    const Volume& volume = *viewer.volume;
    return measurementAt(viewer.measurements, shownPlane(viewer, view),
                         {volume.getWidth(), volume.getHeight(), volume.getDepth()},
                         {float(x) + 0.5f, float(y) + 0.5f}, reach);
}
