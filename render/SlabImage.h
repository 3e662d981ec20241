#pragma once
// A slice view's thick slab: its image made in the view's slab target (GpuResources.h) by the
// slice-drawing step in the slab's program, and drawn from there; made anew only when what it
// shows changed, so that an idle frame only draws the image.
#include "../view/ViewLayout.h"

struct SliceQuads;
struct Viewer;

// Draws the slab of slice view `view` over rect, its image first made anew when the plane, the
// slab's mode and samples, the view's quad or size, the lookup table, the data set or the
// volume texture's filter changed since the last one.
void drawSlabView(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads);
