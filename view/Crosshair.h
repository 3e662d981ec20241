#pragma once
// The crosshair of the slice views: in each, a thin line where each of the other two slices
// cuts it, in the colour of the view whose slice it is. The lines are computed here from
// values; no GL here. The GL side is render/CrosshairDraw.cpp.
#include "SlicePlanes.h"
#include "SliceRange.h"
#include "ViewAxes.h"
#include "ViewLayout.h"

#include <array>
#include <optional>

struct Viewer;

// The colour of a slice view's slice wherever a line shows it: chosen to stand out on grey
// data and apart from the yellow labels and the clipping overlay's yellow and green.
struct LineColour {
    float r, g, b;
};
LineColour sliceColour(ViewId view);

// One line across a slice view, drawing-area pixels through pixel centres.
struct CrosshairLine {
    ViewId slice; // the view whose slice the line shows
    float x0, y0, x1, y1;
};

// The lines where the other two slices (positions 0..1: sliceX SideView's, sliceY FrontView's,
// sliceZ TopView's) cut slice view `view`, drawn in `rect` with `range` under `convention`, each
// across the data's extent within the rectangle. A line whose position lies outside the
// rectangle is left out (count).
struct CrosshairLines {
    int count = 0;
    std::array<CrosshairLine, 2> lines;
};
CrosshairLines crosshairLines(ViewId view, SliceConvention convention, const ViewRect& rect,
                              const SliceRange& range, float sliceX, float sliceY, float sliceZ);

// The same where the planes are turned: each line runs through the crosshair's `centre` (mm)
// along the cut of the two planes, across the data's box, cut to the view's rectangle.
CrosshairLines turnedCrosshairLines(const PlaneView& plane, const SlicePlanes& planes,
                                    const Point3& centre);

// The lines of slice view `view` of the program's state drawn in `rect`: the square ones or the
// turned ones.
CrosshairLines sliceLines(const Viewer& viewer, ViewId view, const ViewRect& rect);

// The handles that turn the planes: one near each end of each line, HANDLE_INSET pixels in from
// it (a quarter of the line in where it is shorter than four times that).
const float HANDLE_INSET = 30.0f;
const float HANDLE_RADIUS = 4.0f;      // as drawn, pixels
const float HANDLE_REACH = 7.0f;       // a press this near a handle's middle takes it, pixels
const float HANDLE_SHOWN_NEAR = 24.0f; // the handles show while the pointer is this near a line
struct SliceHandle {
    ViewId slice; // the view whose slice the handle's line shows
    PixelPoint at;
};
struct SliceHandles {
    int count = 0;
    std::array<SliceHandle, 4> handles;
};
SliceHandles sliceHandles(const CrosshairLines& lines);

// The handle under (x, y), the nearest where two reach it; none beyond HANDLE_REACH.
std::optional<SliceHandle> handleAt(const SliceHandles& handles, float x, float y);

// The distance of `at` from the segment between `a` and `b`, pixels.
float segmentDistance(PixelPoint a, PixelPoint b, PixelPoint at);

// Whether (x, y) lies within `reach` pixels of one of the lines.
bool nearLines(const CrosshairLines& lines, float x, float y, float reach);

// On the program's state: the slice view whose handles show, the one whose planes a drag is
// turning or else the one under the pointer while it is near that view's lines; NoView while the
// lines are hidden.
ViewId viewShowingHandles(const Viewer& viewer);

// On the program's state: whether a handle of slice view `view`'s lines lies under (x, y),
// drawing-area pixels, while the lines are shown.
bool handleUnderPointer(const Viewer& viewer, ViewId view, int x, int y);
