#pragma once
// The three slice views: one quad each with 3D texture coordinates into the volume texture,
// drawn in lookup mode.
#include "SliceRange.h"
#include "ViewLayout.h"

#include <array>

struct SliceCorner {
    float s, t, r; // texture coordinate
    float x, y;    // pixels of the drawing area
};

// The corners, in drawing order, of the quad of a slice view (TopView, SideView or FrontView)
// over rect: TopView shows x to the right and y up, SideView y to the left and z down,
// FrontView x to the right and z down; `slice` is the view's fixed coordinate.
std::array<SliceCorner, 4> sliceQuad(ViewId view, const SliceRange& range, float slice,
                                     const ViewRect& rect);

// Draws the quad of a slice view over rect with the current ranges and slice positions.
void drawSliceView(ViewId view, const ViewRect& rect);
