#pragma once
// The overlay over a slice view: an image of its colours made in the view's overlay target by
// the overlay program at the view's pixels, and blended over the slice; made anew only when what
// it shows changed, so that an idle frame only draws the image.
#include "../view/ViewLayout.h"

struct OverlayView;
struct SliceQuads;
struct Viewer;

// Hands how the overlay is shown (its kind, opacity, window and outlines) to the programs that
// draw it.
void setOverlayUniforms(const OverlayView& overlay);

// Draws the overlay's image over slice view `view` (rect), made anew when the view's quad or
// size, the slab, the overlay's texture or colours, its opacity, outlines, window or the
// nearest-sample display changed since the last one.
void drawOverlayView(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads);
