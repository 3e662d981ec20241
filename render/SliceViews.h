#pragma once
// The three slice views: one quad each with 3D texture coordinates into the volume texture,
// drawn in lookup mode in the frame's pixel projection.
#include "../view/SliceRange.h"
#include "../view/ViewAxes.h"
#include "../view/ViewLayout.h"

#include <array>

struct Viewer;

struct SliceCorner {
    float s, t, r; // texture coordinate
    float x, y;    // pixels of the drawing area
};

// The corners, in drawing order, of the quad of a slice view (TopView, SideView or FrontView)
// over rect, its axes laid out by `convention` (ViewAxes.h); `slice` is the view's fixed
// coordinate.
std::array<SliceCorner, 4> sliceQuad(ViewId view, SliceConvention convention,
                                     const SliceRange& range, float slice, const ViewRect& rect);

// A data set narrower than this along an axis of a view is drawn this wide, pixels.
const float MIN_DATA_PIXELS = 2.0f;

// The quad over the data (texture coordinates 0..1 along both of the view's axes) in a slice
// view of `range` over rect, where the data holds `samplesAcross` and `samplesUp` samples along
// the view's axes. Along an axis where it is narrower than MIN_DATA_PIXELS it is widened about
// its middle to that; along such an axis, and one of a single sample, the texture coordinate is
// the middle of the data throughout, so that a one-sample line shows its samples, not their
// blend with the border. False when no axis is either: the view's quad shows the data as it is.
bool thinDataQuad(ViewId view, SliceConvention convention, const SliceRange& range, float slice,
                  const ViewRect& rect, int samplesAcross, int samplesUp,
                  std::array<SliceCorner, 4>& corners);

// What a slice view draws over rect with the current ranges, slice positions and turned planes:
// the view's quad, and over it the data's thin quad where it has one (square planes only), so
// that thin data always shows.
struct SliceQuads {
    std::array<SliceCorner, 4> view, data;
    bool thin;   // whether the data's quad is drawn
    float slice; // the texture coordinate of the square plane along the view's normal
    bool turned; // whether the planes are turned: the view's quad shows the turned plane
};
SliceQuads sliceQuads(const Viewer& v, ViewId view, const ViewRect& rect);
// The slice-drawing step: the quads in the shader mode in force (lookup, or a slab's).
void drawSliceQuads(const SliceQuads& quads);

// Draws a slice view over rect with the range it shows (zoomed) and the slice positions: its
// slice in lookup mode, or with a slab its slab image; by nearest samples while the voxels are
// shown.
void drawSliceView(const Viewer& v, ViewId view, const ViewRect& rect);
