#pragma once
// The overlay over a slice view: an image of the slice with the overlay's colours blended over
// it, made in the view's overlay target at the view's pixels; made anew only when what it shows
// changed, so that an idle frame only draws the image, as cheap as the slice alone.
#include "../view/ViewLayout.h"

#include <functional>

struct OverlayView;
struct SliceQuads;
struct Viewer;

// Hands how the overlay is shown (its kind, opacity, window and outlines) to the programs that
// draw it.
void setOverlayUniforms(const OverlayView& overlay);

// Draws slice view `view` (rect) with the overlay over it: an image of the slice, drawn by
// `drawSlice` into the view's overlay target, with the overlay's colours blended over it there.
// It is made anew when the view's quad or size, the slab, the lookup table, the data set, the
// overlay's texture or colours, its opacity, outlines or window, or the nearest-sample display
// changed since the last one; an idle frame only draws it.
void drawOverlayView(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads,
                     const std::function<void()>& drawSlice);
