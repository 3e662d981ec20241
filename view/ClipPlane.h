#pragma once
// The clipping plane: its two points, picked in the slice views two picks each, and the
// overlay that guides the picks. The computations take values and return values; no GL here.
// The overlay is drawn by render/ClipPlaneDraw.cpp.
// The construction's state is part of the view state (ViewState.h).
#include "SliceRange.h"
#include "Vector3.h"
#include "ViewState.h"

struct Viewer;

// Coordinates a slice view supplies, as bits.
const unsigned AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 4;
unsigned axesOfView(int view);

// What the slice views show: the drawing area's width W, the four-view area's height
// h = viewsHeightExact(H) as a float (ViewLayout.h), the three ranges they show (zoomed) and the
// layout of their axes.
struct SliceGeometry {
    int width;
    float height;
    SliceRange top, side, front;
    SliceConvention convention = SliceConvention::DataAxes; // how the views lay out their axes
    // How the planes are turned, the box they turn in (mm) and the slice planes' texture
    // coordinates; with square planes the picks take each view's two coordinates as they are.
    SlicePlanes planes;
    Point3 extent = {1.0, 1.0, 1.0};
    Vector3 centre = Vector3(0.5f, 0.5f, 0.5f);
};

// The texture coordinates that a pick at (px, py) in a slice view supplies (the inverse of the
// slice quads); the coordinate the view does not show is 0 on square planes. On turned planes,
// the point of the plane there.
Vector3 pickedCoordinates(int view, float px, float py, const SliceGeometry& g);

// Where a point lies in a slice view (its foot on a turned plane).
PixelPoint clipMarker(int view, const Vector3& p, const SliceGeometry& g);

// One left release during the construction: the new state and clipView, and the coordinates
// the release sets on the point under construction (none when nothing changes).
struct ClipPick {
    ClipState state;
    ViewId view;
    unsigned axes;
};
ClipPick clipPick(ClipState clipState, ViewId clipView, ViewId view, bool volumeTexture);

// The overlay of a construction state: points and lines, in drawing order, each within the
// slice view it belongs to.
struct OverlayPrimitive {
    bool lines; // GL_LINES, vertices in pairs; otherwise GL_POINTS
    float size; // of the points, pixels
    float colour[3];
    int count;
    PixelPoint vertices[10];
};
struct ClipOverlay {
    int count = 0;
    OverlayPrimitive primitives[6];
    bool complete = false; // BothPicked: both points are shown
};
ClipOverlay clipOverlay(ClipState clipState, ViewId clipView, const Vector3& a, const Vector3& b,
                        ViewId viewUnderPointer, float px, float py, const SliceGeometry& g);

// On the program's state:
// The slice geometry the views show now, zoomed.
SliceGeometry sliceGeometryOf(const Viewer& viewer);
// The pick step of a left release, at the pointer's last position; nothing is picked before a
// volume is uploaded.
void pickClipPoint(Viewer& viewer, bool volumeUploaded);
// The update step after a frame, before the next one is drawn: once the four-view layout has
// shown both points (BothPicked), the plane begins to clip and asks for a pass.
void advanceClipPlane(Viewer& v, bool fourViewsShown);
