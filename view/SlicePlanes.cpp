// Turned slice planes; see SlicePlanes.h.
#include "SlicePlanes.h"

#include "SlicePointer.h"
#include "SliceZoom.h"
#include "Viewer.h"

#include "../volume/Volume.h"

#include <algorithm>
#include <cmath>

// Component-wise helpers on Point3, used alike for mm positions and directions; none normalises
// its result.
Point3 add(const Point3& a, const Point3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Point3 subtract(const Point3& a, const Point3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point3 scale(const Point3& a, double f)
{
    return {a[0] * f, a[1] * f, a[2] * f};
}

double dot(const Point3& a, const Point3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point3 cross(const Point3& a, const Point3& b)
{
    // Right-handed: cross((1,0,0), (0,1,0)) gives (0,0,1).
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// axis must be 0, 1 or 2, because std::array's operator[] checks no bounds.
Point3 axisVector(int axis)
{
    Point3 e = {0.0, 0.0, 0.0};
    e[std::size_t(axis)] = 1.0;
    return e;
}

// rotation holds rows, so each output component is one row's dot product with d: the matrix times
// d taken as a column.
Point3 RigidMap::turn(const Point3& d) const
{
    return {dot(rotation[0], d), dot(rotation[1], d), dot(rotation[2], d)};
}

Point3 RigidMap::apply(const Point3& p) const
{
    return add(turn(p), shift);
}

// For a rigid motion the rotation is orthonormal, so its transpose undoes it. The shift then
// becomes minus the transposed rotation of the old shift, so back.apply(apply(p)) gives back p.
RigidMap RigidMap::inverse() const
{
    RigidMap back;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            back.rotation[r][c] = rotation[c][r];
    // Uses back.rotation, so the transpose must be filled in first.
    back.shift = scale(back.turn(shift), -1.0);
    return back;
}

// An exact comparison with a default RigidMap. A turn undone by its opposite can leave rounding
// residue and still fail this test.
bool RigidMap::identity() const
{
    return rotation == RigidMap().rotation && shift == RigidMap().shift;
}

// Composes second after first: second.apply(first.apply(p)) equals second's rotation times first's
// rotation times p, plus the term built below.
RigidMap followedBy(const RigidMap& first, const RigidMap& second)
{
    RigidMap both;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            both.rotation[r][c] = second.rotation[r][0] * first.rotation[0][c] +
                                  second.rotation[r][1] * first.rotation[1][c] +
                                  second.rotation[r][2] * first.rotation[2][c];
    // second.apply(first.shift) is second's rotation of first's shift plus second's shift: where
    // the origin ends up after both motions.
    both.shift = second.apply(first.shift);
    return both;
}

// axis must be of unit length, or the matrix below is not a rotation.
RigidMap rotationAbout(const Point3& centre, const Point3& axis, double angle)
{
    // Rodrigues: cos I + sin [axis]x + (1 - cos) axis axis^T.
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double x = axis[0], y = axis[1], z = axis[2];
    RigidMap turn;
    turn.rotation = {{{c + t * x * x, t * x * y - s * z, t * x * z + s * y},
                      {t * x * y + s * z, c + t * y * y, t * y * z - s * x},
                      {t * x * z - s * y, t * y * z + s * x, c + t * z * z}}};
    // The shift makes centre a fixed point: R centre + (centre - R centre) = centre, so the turn
    // is about the line through it.
    turn.shift = subtract(centre, turn.turn(centre));
    return turn;
}

// True as soon as the frame or any one of the three spins fails the exact test of
// RigidMap::identity.
bool SlicePlanes::turned() const
{
    return !frame.identity() || !topSpin.identity() || !sideSpin.identity() ||
           !frontSpin.identity();
}

// Scales each texture coordinate by the box length along its axis. For example, (0.5, 0.25, 1) in
// a box of (200, 100, 50) mm gives (100, 25, 50).
Point3 millimetresOf(const Vector3& texture, const Point3& extent)
{
    return {double(texture.getX()) * extent[0], double(texture.getY()) * extent[1],
            double(texture.getZ()) * extent[2]};
}

// The inverse of millimetresOf. Each extent component must be nonzero for a finite result, and the
// result is narrowed to float.
Vector3 textureOf(const Point3& millimetres, const Point3& extent)
{
    return Vector3(float(millimetres[0] / extent[0]), float(millimetres[1] / extent[1]),
                   float(millimetres[2] / extent[2]));
}

// The view's own spin comes first, within its square plane, then the shared frame carries that
// plane onto the turned one.
RigidMap planeMap(const SlicePlanes& planes, ViewId view)
{
    return followedBy(planes.spinOf(view), planes.frame);
}

// For example, 256 texels spaced 0.5 mm along an axis make that axis 128 mm long.
Point3 boxExtent(const Viewer& viewer)
{
    const SlabGrid& texels = viewer.geometry.texels;
    Point3 extent;
    for (std::size_t a = 0; a < 3; ++a)
        extent[a] = texels.samples[a] * texels.spacing[a];
    return extent;
}

Vector3 squareCentre(const Viewer& viewer)
{
    // viewer.volume must be set. Along an axis of one sample, the slider position is replaced by
    // 0.5.
    const Volume& volume = *viewer.volume;
    const ViewState& v = viewer.views;
    return Vector3(sliceCoordinate(v.sliceX, volume.getWidth()),
                   sliceCoordinate(v.sliceY, volume.getHeight()),
                   sliceCoordinate(v.sliceZ, volume.getDepth()));
}

// slice takes the centre's component along the view's normal axis (0 x, 1 y, else z), so each view
// cuts through the crosshair's square centre.
PlaneView planeViewOf(const Viewer& viewer, ViewId view, const ViewRect& rect)
{
    const Vector3 centre = squareCentre(viewer);
    const int normal = normalAxisOf(view);
    return {view,
            viewer.views.convention,
            rect,
            shownSliceRange(view, viewer.layout, viewer.views),
            normal == 0   ? centre.getX()
            : normal == 1 ? centre.getY()
                          : centre.getZ(),
            planeMap(viewer.views.planes, view),
            boxExtent(viewer)};
}

Vector3 turnedCoordinates(const PlaneView& plane, const Vector3& square)
{
    // The identity shortcut skips the round trip through mm and float, so a view that is not
    // turned shows exactly its square coordinates.
    if (plane.map.identity())
        return square;
    return textureOf(plane.map.apply(millimetresOf(square, plane.extent)), plane.extent);
}

Vector3 planeCoordinatesAt(const PlaneView& plane, float x, float y)
{
    // The pixel is first read as the square view would read it, then carried onto the turned
    // plane.
    return turnedCoordinates(plane, sliceCoordinatesAt(plane.view, plane.convention, x, y,
                                                       plane.rect, plane.range, plane.slice));
}

PixelPoint planePixelOf(const PlaneView& plane, const Vector3& texture)
{
    // Carrying the point back by the inverse map puts it in the square plane's terms, where the
    // square layout applies.
    const Vector3 square =
        plane.map.identity()
            ? texture
            : textureOf(plane.map.inverse().apply(millimetresOf(texture, plane.extent)),
                        plane.extent);
    // Only the across and down components are used below. The component along the normal is
    // dropped, which projects the point onto the plane.
    const float c[3] = {square.getX(), square.getY(), square.getZ()};
    const ViewAxes a = viewAxes(plane.view, plane.convention);
    const ViewRect& r = plane.rect;
    const SliceRange& g = plane.range;
    return {r.left + fractionAlong(a.acrossSign, g.hMin, g.hMax, c[a.across]) * (r.right - r.left),
            r.top + fractionAlong(a.downSign, g.vMin, g.vMax, c[a.down]) * (r.bottom - r.top)};
}

Point3 planeNormal(const PlaneView& plane)
{
    // A rotation keeps lengths, so the turned unit axis is still a unit normal.
    return plane.map.turn(axisVector(normalAxisOf(plane.view)));
}

Point3 crosshairCentre(const SlicePlanes& planes, const Vector3& squareCentre, const Point3& extent)
{
    return planes.frame.apply(millimetresOf(squareCentre, extent));
}

double turnBetween(const PlaneView& plane, const Point3& centre, PixelPoint from, PixelPoint to)
{
    // a and b are the two pixels' points on the turned plane, in mm, relative to the crosshair's
    // centre, which lies on every plane.
    const Point3 a =
        subtract(millimetresOf(planeCoordinatesAt(plane, from.x, from.y), plane.extent), centre);
    const Point3 b =
        subtract(millimetresOf(planeCoordinatesAt(plane, to.x, to.y), plane.extent), centre);
    // Within 1e-6 mm of the centre (squared length under 1e-12), a point has no usable direction,
    // so there is no turn.
    if (dot(a, a) < 1e-12 || dot(b, b) < 1e-12)
        return 0.0;
    // Both vectors lie in the plane, so their cross product runs along the normal. atan2 of its
    // signed length and the dot product gives the signed angle in -pi..pi; for example, a =
    // (1,0,0), b = (0,1,0) and normal (0,0,1) give pi/2.
    return std::atan2(dot(cross(a, b), planeNormal(plane)), dot(a, b));
}

void turnPlanes(SlicePlanes& planes, ViewId view, const Vector3& squareCentre, const Point3& extent,
                double angle)
{
    // Turning the frame about the view's normal through the centre equals turning the square
    // planes about the square normal through the square centre first; the view's spin takes
    // that turn back within its own plane, so its image stays.
    const Point3 square = millimetresOf(squareCentre, extent);
    const Point3 axis = axisVector(normalAxisOf(view));
    // Both the centre and frame.turn(axis) must be read from the frame as it stands, before the
    // next line replaces it.
    const Point3 centre = planes.frame.apply(square);
    // The frame's new turn fixes centre, so the crosshair's centre stays where it is.
    planes.frame = followedBy(planes.frame, rotationAbout(centre, planes.frame.turn(axis), angle));
    // The opposite turn is applied after the old spin, so in planeMap it meets the frame's new
    // turn and cancels it. The view's own map stays frame after spin.
    planes.spinOf(view) = followedBy(planes.spinOf(view), rotationAbout(square, axis, -angle));
}

Vector3 squaredCentre(const SlicePlanes& planes, const Vector3& squareCentre, const Point3& extent)
{
    // Clamping keeps each slice position in 0..1 where the carried centre lies outside the box;
    // for example, 1.02 becomes 1.
    const Vector3 t = textureOf(crosshairCentre(planes, squareCentre, extent), extent);
    return Vector3(std::clamp(t.getX(), 0.0f, 1.0f), std::clamp(t.getY(), 0.0f, 1.0f),
                   std::clamp(t.getZ(), 0.0f, 1.0f));
}

bool cutLine(PixelPoint& from, PixelPoint& to, const ViewRect& r)
{
    // The line is from + t (dx, dy) for t in 0..1. The arrays p and q below serve the left, right,
    // top and bottom edges, q being the distance inside that edge.
    const float dx = to.x - from.x, dy = to.y - from.y;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {from.x - r.left, r.right - from.x, from.y - r.top, r.bottom - from.y};
    for (int i = 0; i < 4; ++i) {
        // A zero p means the line runs parallel to that edge. It lies wholly outside when q is
        // negative; otherwise that edge cannot cut it.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f)
                return false;
            continue;
        }
        const float t = q[i] / p[i];
        // Where p is negative the line enters through that edge, so t raises the start. Otherwise
        // the line leaves there, and t lowers the end.
        if (p[i] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // Entering after leaving means the line misses the rectangle.
    if (t0 > t1)
        return false;
    // to is set before from, since both read the old from. For example, (-10, 5) to (10, 5) in
    // left 0, right 20, top 0, bottom 10 gives t0 = 0.5, t1 = 1, and (0, 5) to (10, 5).
    to = {from.x + t1 * dx, from.y + t1 * dy};
    from = {from.x + t0 * dx, from.y + t0 * dy};
    return true;
}

void turnPlanesByDrag(Viewer& viewer, ViewId view, int fromX, int fromY, int toX, int toY)
{
    // The rectangle depends on whether this view is the maximised one, as on screen.
    const ViewRect rect = viewRect(view, viewer.views.maximisedView == view,
                                   viewer.layout.viewportWidth, viewer.layout.viewportHeight);
    const PlaneView plane = planeViewOf(viewer, view, rect);
    const Vector3 square = squareCentre(viewer);
    // Each pixel is taken at its centre, the +0.5, as sampleInView also does.
    const double angle = turnBetween(
        plane, crosshairCentre(viewer.views.planes, square, plane.extent),
        {float(fromX) + 0.5f, float(fromY) + 0.5f}, {float(toX) + 0.5f, float(toY) + 0.5f});
    // A zero angle (no move, or a point on the centre) leaves the planes untouched, so turned()
    // stays false after a plain click.
    if (angle != 0.0)
        turnPlanes(viewer.views.planes, view, square, plane.extent, angle);
}

void squareSlicePlanes(Viewer& viewer)
{
    ViewState& v = viewer.views;
    // When there is nothing to square, returning here leaves the sliders as they are.
    if (!v.planes.turned())
        return;
    // The centre is read while the frame still holds the turn; the reset at the end would lose it.
    const Vector3 centre = squaredCentre(v.planes, squareCentre(viewer), boxExtent(viewer));
    const Volume& volume = *viewer.volume;
    const int count[3] = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    const float c[3] = {centre.getX(), centre.getY(), centre.getZ()};
    // An axis of one sample keeps its slider where it stands: it shows that sample anyway.
    for (int axis = 0; axis < 3; ++axis)
        if (count[axis] > 1)
            v.slicePosition(axis) = c[axis];
    // Resets the frame and all three spins to the identity, so every view is its square one again.
    v.planes = SlicePlanes();
}

bool lineInBox(const Point3& point, const Point3& direction, const Point3& extent, double& from,
               double& to)
{
    // Starts unbounded; each axis then narrows the range to its slab between 0 and extent. from
    // and to stay written even when false is returned.
    from = -HUGE_VAL;
    to = HUGE_VAL;
    for (std::size_t a = 0; a < 3; ++a) {
        // A direction nearly parallel to this axis never crosses its slab, so the line is in the
        // box only if the point already lies within it.
        if (std::fabs(direction[a]) < 1e-12) {
            if (point[a] < 0.0 || point[a] > extent[a])
                return false;
            continue;
        }
        // These are the two t where the line meets the faces at 0 and at extent; the smaller one
        // enters. For example, point x -10, direction x 1 and extent 20 give 10 and 30.
        const double t0 = -point[a] / direction[a], t1 = (extent[a] - point[a]) / direction[a];
        from = std::max(from, std::min(t0, t1));
        to = std::min(to, std::max(t0, t1));
    }
    return from <= to;
}

PlaneOutline planeOutline(const Point3& point, const Point3& normal, const Point3& extent)
{
    // Where the plane crosses the box's twelve edges, a corner on the plane once.
    std::array<Point3, 12> found;
    // found holds the distinct crossings, and count says how many.
    int count = 0;
    // Points closer than a billionth of the longest box side count as one, so a corner reached
    // from its three edges is kept once.
    const double tolerance = 1e-9 * std::max({extent[0], extent[1], extent[2]});
    const auto keep = [&](const Point3& p) {
        for (int n = 0; n < count; ++n) {
            const Point3 d = subtract(found[std::size_t(n)], p);
            if (dot(d, d) <= tolerance * tolerance)
                return;
        }
        // The cap keeps writes inside found.
        if (count < 12)
            found[std::size_t(count++)] = p;
    };
    // Each axis has four box edges along it, one for each choice of 0 or extent on the other two
    // axes (corner bits 1 and 2).
    for (int axis = 0; axis < 3; ++axis)
        for (int corner = 0; corner < 4; ++corner) {
            Point3 a = {0.0, 0.0, 0.0};
            const int others[2] = {(axis + 1) % 3, (axis + 2) % 3};
            a[std::size_t(others[0])] = (corner & 1) ? extent[std::size_t(others[0])] : 0.0;
            a[std::size_t(others[1])] = (corner & 2) ? extent[std::size_t(others[1])] : 0.0;
            Point3 b = a;
            b[std::size_t(axis)] = extent[std::size_t(axis)];
            // These are the signed distances of the edge's ends from the plane, scaled by the
            // normal's length.
            const double da = dot(subtract(a, point), normal), db = dot(subtract(b, point), normal);
            // With both ends strictly on one side, the edge does not cross.
            if ((da > 0.0 && db > 0.0) || (da < 0.0 && db < 0.0))
                continue;
            if (da == db) { // the edge lies in the plane
                keep(a);
                keep(b);
                continue;
            }
            // Interpolates to where the distance is zero. For example, da 2 and db -6 give a
            // quarter of the way from a to b; an end on the plane gives a fraction of 0 or 1.
            keep(add(a, scale(subtract(b, a), da / (da - db))));
        }
    PlaneOutline outline;
    // Fewer than three points (the plane only touches an edge or a corner, or misses) make no
    // outline.
    if (count < 3)
        return outline;
    // Round the outline by the angle about its middle, in the plane's own axes.
    Point3 middle = {0.0, 0.0, 0.0};
    for (int n = 0; n < count; ++n)
        middle = add(middle, scale(found[std::size_t(n)], 1.0 / count));
    // other is an axis not close to the normal, so u and v, each at right angles to the normal and
    // to each other, span the plane.
    const Point3 other = std::fabs(normal[0]) < 0.9 ? axisVector(0) : axisVector(1);
    const Point3 u = cross(normal, other), v = cross(normal, u);
    // Sorting by each point's angle about the middle puts the corners in order round the convex
    // outline.
    std::sort(found.begin(), found.begin() + count, [&](const Point3& p, const Point3& q) {
        const Point3 dp = subtract(p, middle), dq = subtract(q, middle);
        return std::atan2(dot(dp, v), dot(dp, u)) < std::atan2(dot(dq, v), dot(dq, u));
    });
    // Six is the most corners a plane's section of a box can have: a hexagon.
    outline.count = std::min(count, 6);
    for (int n = 0; n < outline.count; ++n)
        outline.corners[std::size_t(n)] = textureOf(found[std::size_t(n)], extent);
    return outline;
}
