#pragma once
// Turned slice planes. The three slice planes stay square to each other and meet at the
// crosshair's centre; a handle drag in one slice view turns the other two about the line
// through the centre square to that view. Each view lays its image out as its square view
// would (range, zoom, pan, convention) and a rigid motion in the data's true proportions (mm,
// the box of the volume texture) carries that square plane onto its turned one. With no turn
// every motion is the identity and every view is exactly its square view. No GL here.
#include "SliceRange.h"
#include "Vector3.h"
#include "ViewAxes.h"
#include "ViewLayout.h"

#include <array>

struct Viewer;

// A point or a direction in the data's box, mm along the data's axes x, y, z from the corner
// at texture coordinate 0.
using Point3 = std::array<double, 3>;

// A position in drawing-area pixels, y down.
struct PixelPoint {
    float x, y;
};

// The part of the line from `from` to `to` within `r` (Liang and Barsky); false when none.
bool cutLine(PixelPoint& from, PixelPoint& to, const ViewRect& r);

// A rigid motion of the box: p -> rotation * p + shift.
struct RigidMap {
    std::array<Point3, 3> rotation = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}}; // rows
    Point3 shift = {0.0, 0.0, 0.0};

    Point3 apply(const Point3& p) const;
    // A direction carried by the motion: rotated, not shifted.
    Point3 turn(const Point3& d) const;
    RigidMap inverse() const;
    bool identity() const;
};
// The motion `first`, then `second`.
RigidMap followedBy(const RigidMap& first, const RigidMap& second);
// The turn by `angle` radians about the line through `centre` along the unit `axis`, right-handed.
RigidMap rotationAbout(const Point3& centre, const Point3& axis, double angle);

// How the slice planes are turned: one instance, ViewState::planes.
struct SlicePlanes {
    // Carries the square planes (the data's axes) onto the turned ones; the handle drags
    // (turnPlanes), squaring ('o', the panel's "Square"), opening a data set.
    RigidMap frame;
    // Per slice view, a motion within its own square plane that keeps its image on the screen
    // while the other two planes turn about its normal; the handle drags, squaring.
    RigidMap topSpin, sideSpin, frontSpin;

    const RigidMap& spinOf(ViewId view) const
    {
        return view == SideView ? sideSpin : view == FrontView ? frontSpin : topSpin;
    }
    RigidMap& spinOf(ViewId view)
    {
        return view == SideView ? sideSpin : view == FrontView ? frontSpin : topSpin;
    }
    // Whether any plane is turned: otherwise every view is its square one.
    bool turned() const;
};

Point3 add(const Point3& a, const Point3& b);
Point3 subtract(const Point3& a, const Point3& b);
Point3 scale(const Point3& a, double f);
double dot(const Point3& a, const Point3& b);
Point3 cross(const Point3& a, const Point3& b);
// The unit vector along a data axis (0 x, 1 y, 2 z).
Point3 axisVector(int axis);

// Texture coordinates (0..1 over the box) and mm in a box of `extent` mm.
Point3 millimetresOf(const Vector3& texture, const Point3& extent);
Vector3 textureOf(const Point3& millimetres, const Point3& extent);

// The motion that carries slice view `view`'s square plane onto its turned one.
RigidMap planeMap(const SlicePlanes& planes, ViewId view);

// Everything that places a slice view's plane on the screen: its square layout (view, convention,
// rectangle, shown range, its own texture coordinate along its normal) and the motion onto its
// turned plane in a box of `extent` mm.
struct PlaneView {
    ViewId view;
    SliceConvention convention;
    ViewRect rect;
    SliceRange range;
    float slice;
    RigidMap map;
    Point3 extent;
};

// On the program's state: the box of the volume texture, mm (its texels times their spacing);
// the slice planes' texture coordinates as the views draw them (the slice positions, a single
// sample's middle along an axis of one); and slice view `view`'s plane drawn in `rect`, zoomed.
Point3 boxExtent(const Viewer& viewer);
Vector3 squareCentre(const Viewer& viewer);
PlaneView planeViewOf(const Viewer& viewer, ViewId view, const ViewRect& rect);

// The texture coordinates a slice view shows at (x, y), drawing-area pixels; the square view's
// exactly where the plane is not turned.
Vector3 planeCoordinatesAt(const PlaneView& plane, float x, float y);
// A point of the square plane, texture coordinates, carried onto the turned plane; the same
// point where the plane is not turned.
Vector3 turnedCoordinates(const PlaneView& plane, const Vector3& square);
// Where a point (texture coordinates) lies in a slice view: the pixel of its foot on the plane.
PixelPoint planePixelOf(const PlaneView& plane, const Vector3& texture);
// The unit normal of a slice view's plane, mm.
Point3 planeNormal(const PlaneView& plane);

// The crosshair's centre, where the three planes meet, mm: `squareCentre` (the slice planes'
// texture coordinates) carried by the frame.
Point3 crosshairCentre(const SlicePlanes& planes, const Vector3& squareCentre,
                       const Point3& extent);

// The turn, radians about the plane's normal, that takes the way from the crosshair's centre
// to pixel `from` onto the way to pixel `to` in a slice view; 0 where either lies on the centre.
double turnBetween(const PlaneView& plane, const Point3& centre, PixelPoint from, PixelPoint to);

// Turns the two planes other than `view`'s by `angle` radians about the line through the
// crosshair's centre along `view`'s normal; `view`'s own image stays as it is. `squareCentre`
// is the slice planes' texture coordinates.
void turnPlanes(SlicePlanes& planes, ViewId view, const Vector3& squareCentre, const Point3& extent,
                double angle);

// The slice planes' texture coordinates (0..1) that put the crosshair's centre where it is when
// the planes are squared again.
Vector3 squaredCentre(const SlicePlanes& planes, const Vector3& squareCentre, const Point3& extent);

// Turns the planes of the program's state by a handle drag in slice view `view` from pixel
// (fromX, fromY) to (toX, toY): the other two planes follow the pointer about the crosshair's
// centre.
void turnPlanesByDrag(Viewer& viewer, ViewId view, int fromX, int fromY, int toX, int toY);

// Squares the planes of the program's state, the crosshair's centre kept where it is (within
// the data's box); nothing changes where they are square already.
void squareSlicePlanes(Viewer& viewer);

// The part of the line through `point` along `direction` (mm) that lies in the box of `extent`:
// from point + from * direction to point + to * direction. False when it misses the box.
bool lineInBox(const Point3& point, const Point3& direction, const Point3& extent, double& from,
               double& to);

// The outline of a plane through `point` with normal `normal` (mm) in the box of `extent`: its
// corners in order round the outline, texture coordinates; 0 when the plane misses the box.
struct PlaneOutline {
    int count = 0;
    std::array<Vector3, 6> corners;
};
PlaneOutline planeOutline(const Point3& point, const Point3& normal, const Point3& extent);
