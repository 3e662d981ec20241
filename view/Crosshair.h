#pragma once
// The crosshair of the slice views: in each, a thin line where each of the other two slices
// cuts it, in the colour of the view whose slice it is. The lines are computed here from
// values; no GL here. The GL side is render/CrosshairDraw.cpp.
#include "SliceRange.h"
#include "ViewAxes.h"
#include "ViewLayout.h"

#include <array>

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
