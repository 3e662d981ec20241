#pragma once
// Which sample of the data set a pointer position in a slice view shows, and the slice
// positions that show a given sample: the inverse of the slice quads for any view rectangle,
// the enlarged one too. No GL here.
#include "../volume/ScanGeometry.h"
#include "SliceRange.h"
#include "Vector3.h"
#include "ViewAxes.h"
#include "ViewLayout.h"

#include <optional>

struct Viewer;

// The slice view shown at (x, y), drawing-area pixels: the enlarged slice view anywhere in the
// four-view area while one fills it, else the slice view whose quadrant holds the position;
// NoView over the 3D view, the gaps, the editor strip and outside.
ViewId sliceViewAt(int x, int y, ViewId maximisedView, int W, int H);

// The slice view under the pointer's last position while it is over the window (sliceViewAt);
// NoView once it has left.
ViewId sliceViewUnderPointer(const Viewer& viewer);

// The texture coordinates (s, t, r) shown at (x, y) by a slice view drawn in `rect` with
// `range`; `slice` is its own coordinate (sliceZ for TopView, sliceX for SideView, sliceY for
// FrontView).
Vector3 sliceCoordinatesAt(ViewId view, SliceConvention convention, float x, float y,
                           const ViewRect& rect, const SliceRange& range, float slice);

// The sample whose voxel holds the texture coordinates in a volume of `count` samples along x,
// y and z; none outside the volume. A coordinate of exactly 1 is the last voxel's.
std::optional<SampleIndex> sampleAt(const Vector3& coordinates, const SampleIndex& count);

// The sample shown at pixel (x, y) by a slice view drawn in `rect` with `range` at `slice`, in
// a volume of `count` samples: looked up at the pixel's centre, where the quad sampled the
// colour the user sees, and on the nearest layer when the slice was stepped past an end. None
// beside the data.
std::optional<SampleIndex> sampleInView(ViewId view, SliceConvention convention, int x, int y,
                                        const ViewRect& rect, const SliceRange& range, float slice,
                                        const SampleIndex& count);

// The slice position, 0..1, at the centre of sample `index` of `samples`.
float slicePositionOf(int index, int samples);
