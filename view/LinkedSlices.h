#pragma once
// Linked slices: a left press or drag in a slice view moves the other two slices to the sample
// under the pointer, so that all three views show it; the view's own slice stays. No GL here.
#include "../volume/ScanGeometry.h"
#include "SliceRange.h"
#include "ViewAxes.h"
#include "ViewLayout.h"

#include <optional>

struct Viewer;

// The three slice positions, 0..1: SideView's x, FrontView's y, TopView's z.
struct SlicePositions {
    float x, y, z;
};

// The slice positions after a press at (x, y), drawing-area pixels, in slice view `view` drawn
// in `rect` with `range` under `convention`, for a volume of `count` samples along x, y and z: the
// other two go to the centre of the sample under the pointer. None when the pointer is off the
// data.
std::optional<SlicePositions> linkedSlices(ViewId view, SliceConvention convention, int x, int y,
                                           const ViewRect& rect, const SliceRange& range,
                                           const SlicePositions& now, const SampleIndex& count);

// The same on the program's state: the slice view at (x, y) in the present layout, when it is
// `view`, moves viewState's other two slices. False when nothing moved.
bool linkSlicesAt(Viewer& viewer, ViewId view, int x, int y, const SampleIndex& count);
