#pragma once
// A slice view's thick slab: its image made in the view's slab target (GpuResources.h) by the
// slice-drawing step in the slab's program, and drawn from there; made anew only when what it
// shows changed, so that an idle frame only draws the image.
#include "../view/ViewLayout.h"
#include "GpuResources.h"

#include <array>
#include <initializer_list>

struct SliceQuads;
struct Viewer;

// How the GPU steps through a view's slab: from one sample to the next (texture units), the
// first sample's steps from the plane and their count, and the box the samples keep within.
struct GpuSlabSteps {
    float step[3] = {0.0f, 0.0f, 0.0f};
    int first = 0, count = 1;
    float low[3] = {0.0f, 0.0f, 0.0f}, high[3] = {0.0f, 0.0f, 0.0f};
};
// The steps of the slab of `view`, from every `coarseness`-th sample of a turned one. A square
// plane steps one texel along its data axis; a turned one along its own normal (turnedSlabStep),
// each pixel leaving out the samples beyond the outermost texels' centres.
GpuSlabSteps gpuSlabSteps(const Viewer& v, ViewId view, const ViewRect& rect,
                          const SliceQuads& quads, int coarseness);
// The window pixels a rectangle of the drawing area touches: columns left .. left + width - 1,
// rows top .. top + height - 1 (from the top).
struct PixelBox {
    int left, top, width, height;
};
PixelBox pixelBox(const ViewRect& rect);

// The numbers an image of a slice view is made from, to tell when it must be made anew: the
// view's quad (the plane, the zoom, the pan, the orientation and the turn), its rectangle and
// its slab's step, then `more`.
std::array<double, SLAB_KEY_SIZE> viewImageKey(const SliceQuads& quads, const ViewRect& rect,
                                               const GpuSlabSteps& steps,
                                               std::initializer_list<double> more);

// Hands the steps to the programs that combine slabs.
void setSlabUniforms(const GpuSlabSteps& steps, int slabMode);

// Whether the program combines the slabs itself, in the data's own grid: where the volume
// texture holds the data as they are (neither averaged down nor padded), so that the image of a
// plane's samples lines up with the slice's texels. Otherwise the GPU combines them.
bool slabsInDataGrid(const Viewer& v);

// Draws the slab of slice view `view` over rect, the one way or the other.
void drawSlabView(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads);

// The slab combined by the program: the plane's samples combined along the normal, at the
// nearest sample to the plane as the readout takes them, into a 2D texture classified as the
// slice is. Made anew only when the plane's sample, the slab's mode or samples, or the data set
// change: zoom, pan, the view's size, the window and the table only draw it again.
void drawGridSlab(const Viewer& v, ViewId view, const SliceQuads& quads);

// The slab combined by the GPU, at the view's pixels, into the view's target: made anew when the
// plane, the slab's mode and samples, the view's quad or size, the lookup table, the data set or
// the volume texture's filter changed since the last one. A square plane steps one texel along
// its data axis; a turned one along its own normal (turnedSlabStep), each pixel leaving out
// the samples beyond the outermost texels' centres.
void drawGpuSlab(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads);
