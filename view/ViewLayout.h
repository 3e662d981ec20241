#pragma once
// Division of the main window into the drawing area and the control panel docked on its
// right, and of the drawing area into the four-view area (upper four fifths, 2 x 2 views or
// one maximised view) and the transfer-function editor strip (lower fifth). Pixels of the
// drawing area, origin top-left, y down. The layout's values are in ViewLayoutState; the
// enlarged view is in ViewState.h.
#include "SliceRange.h"

#include <algorithm>
#include <string>

struct Viewer;

const int PANEL_WIDTH = 240; // the control panel's width, pixels

// The panel's left edge, which is the drawing area's width, for a main window of the given
// width; never left of the window.
inline int panelLeft(int windowWidth)
{
    return std::max(0, windowWidth - PANEL_WIDTH);
}

// The four-view area's height for a drawing area of the given height: H * 4 / 5 in whole
// pixels (integer division), as rows of the window and the pointer see it ...
constexpr int viewsHeight(int height)
{
    return height * 4 / 5;
}
// ... and exactly, H * 4.0 / 5.0, as the drawing and the aspect take it.
constexpr double viewsHeightExact(int height)
{
    return height * 4.0 / 5.0;
}
// The height of one view of the 2 x 2 layout in whole pixels, 2 * H / 5 (half of viewsHeight).
constexpr int quadrantHeight(int height)
{
    return 2 * height / 5;
}

// The gap of 2 x 2 views: each keeps VIEW_GAP pixels clear of the lines that halve the area.
const float VIEW_GAP = 2.0f;
struct QuadrantEdges {
    float leftEnd, rightStart;  // the left views end, the right ones start, pixels across
    float upperEnd, lowerStart; // the upper views end, the lower ones start, pixels down
};
// The inner edges of the 2 x 2 views about the area's middle lines, given half its width and
// half its height (each caller halves in its own arithmetic).
QuadrantEdges quadrantEdges(float halfWidth, float halfHeight);

enum ViewId { NoView = 0, TopView = 1, VolumeView = 2, SideView = 3, FrontView = 4 };

// Orthographic extents of the 3D view's camera, in model units (the box spans -1..1 on its
// longest axis).
struct ViewExtents {
    float left, right, bottom, top;
};

struct ViewRect {
    float left, right, top, bottom; // pixels of the drawing area
};

struct StripRect {
    int x, y, width, height; // pixels of the drawing area
};

// The drawing area and the views' fit to it. One instance, Viewer::layout; each field names who
// writes it. No GL here.
struct ViewLayoutState {
    // Origin of the drawing area in the main window; takeDrawingArea() (the first layout and
    // every reshape).
    int viewportX = 0, viewportY = 0;
    int viewportWidth = 768;  // W, pixels; takeDrawingArea()
    int viewportHeight = 768; // H, pixels; takeDrawingArea()
    // W / (H * 4 / 5): four-view area and each quadrant; the first layout and updateViewLayout().
    // Before the first layout the area height is taken in integer arithmetic: 768 / 614.
    float viewAspect = float(768) / viewsHeight(768);
    // The slice views' ranges, fitted to the data set's faces by fitSliceRanges() only; a view
    // shows its range zoomed and panned (shownSliceRange() in SliceZoom.h):
    SliceRange topRange;   // TopView: x across, y up; fitted to aspectXY
    SliceRange sideRange;  // SideView: y across (leftwards), z down; aspectYZ
    SliceRange frontRange; // FrontView: x across, z down; aspectXZ

    // The fitted range of a slice view (TopView, SideView or FrontView).
    const SliceRange& rangeOf(ViewId view) const
    {
        return view == TopView ? topRange : view == SideView ? sideRange : frontRange;
    }
    // The start values above.
    void reset() { *this = ViewLayoutState(); }
};

// W / (H * 4.0 / 5.0), in floating point.
float viewAspectOf(int width, int height);

// Start extents for a W x H area: left = -W / 200, bottom = -H / 250 in integer division.
ViewExtents initialViewExtents(int width, int height);

// Keeps left, right and the vertical centre; the height follows the aspect.
ViewExtents fitExtentsToAspect(const ViewExtents& extents, float aspect);

// Shows a face of the given proportions centred and undistorted in a view of viewAspect.
SliceRange fitSliceRange(float faceAspect, float viewAspect);

// Fits the three slice ranges to the data set's face aspects in views of viewAspect; after a
// reshape and after a data set is opened.
void fitSliceRanges(Viewer& v);

// Rectangle of a view in the 2 x 2 layout, or of any view when maximised.
ViewRect viewRect(ViewId view, bool maximised, int width, int height);

// The editor strip below the four-view area (integer division).
StripRect editorStrip(int width, int height);

// The blank key's rules for the one enlarged view: an enlarged view is restored; with none
// enlarged, the view under the pointer is, none when it is over no view. A re-render request
// goes with every change of the 3D view's size and with a slice view's restoring.
struct MaximiseToggle {
    ViewId maximisedView;
    bool rerender;
};
MaximiseToggle toggleMaximised(ViewId maximisedView, ViewId viewUnderPointer);

// A view's label: its name and, for a slice view, the slice position on a second line with
// two decimals ("TOP\n0.50").
std::string viewLabel(ViewId view, float slice);

// Recomputes viewAspect, the camera's extents and the three slice ranges for a W x H area; an
// empty area (no width or height) changes nothing.
void updateViewLayout(Viewer& v, int width, int height);
