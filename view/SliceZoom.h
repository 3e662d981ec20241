#pragma once
// Zoom and pan of a slice view: how far it is magnified and where, over the range fitted to the
// data set's face (ViewLayoutState), and the gestures' computations on it. Every pick, readout,
// line and drawing step of a slice view takes its range from shownSliceRange(). No GL here.
#include "SliceRange.h"
#include "ViewAxes.h"

struct ViewState;

// One slice view's zoom: a scale of the fitted range about its centre (2 shows half the
// range, twice as large), and the centre's shift in texture coordinates along the view's
// horizontal (h) and vertical (v) axes. The start values show the fitted range.
struct SliceZoom {
    float scale = 1.0f;
    float panH = 0.0f, panV = 0.0f;
};

// The zoom's limits: from a quarter of the fitted view to a sample of MAX_SAMPLE_PIXELS on the
// screen (never below the fitted view itself).
const float MIN_SLICE_SCALE = 0.25f;
const float MAX_SAMPLE_PIXELS = 64.0f;
// One wheel notch magnifies by this much.
const float SLICE_ZOOM_STEP = 1.25f;

// The range a slice view shows: the fitted range scaled about its centre and shifted.
SliceRange shownSliceRange(const SliceRange& fitted, const SliceZoom& zoom);

// The same for slice view `view` (TopView, SideView or FrontView) of the program's state: its
// fitted range in `layout`, its zoom in `views`.
SliceRange shownSliceRange(ViewId view, const ViewLayoutState& layout, const ViewState& views);

// The largest scale for a view of `width` x `height` pixels over the fitted range, with
// `samplesAcross` and `samplesDown` samples along its axes: where the larger side of a sample
// takes MAX_SAMPLE_PIXELS.
float maxSliceScale(const SliceRange& fitted, float width, float height, int samplesAcross,
                    int samplesDown);

// The zoom after `notches` wheel notches (positive magnifies) with the pointer at fractions fx
// (from the left) and fy (from the top) of a view of `axes`: the texture coordinate under the
// pointer stays under it. The scale is kept within MIN_SLICE_SCALE..maxScale (or the scale
// before, where that is larger), and the view's centre over the data (clampPan).
SliceZoom zoomSliceAbout(const SliceZoom& zoom, const SliceRange& fitted, const ViewAxes& axes,
                         float fx, float fy, int notches, float maxScale);

// The zoom after the pointer moved by fractions dfx (rightwards) and dfy (downwards) of the
// view: the image follows the pointer, its centre kept over the data.
SliceZoom panSlice(const SliceZoom& zoom, const SliceRange& fitted, const ViewAxes& axes, float dfx,
                   float dfy);

// The pan kept so that the view's centre lies over the data (texture coordinates 0..1).
SliceZoom clampPan(const SliceZoom& zoom, const SliceRange& fitted);
