#pragma once
// Drawing the slice views' crosshair lines (view/Crosshair.h).
#include "../view/Crosshair.h"
#include "../view/ViewLayout.h"

struct Viewer;

// A handle at `at`: a disc of HANDLE_RADIUS in `colour`, ringed in black so that it shows on any
// data. Leaves the current colour at black.
void drawHandle(PixelPoint at, LineColour colour);

// The lines of every slice view shown, the enlarged one or the
// three of the 2 x 2 layout. Leaves the GL state it found.
void drawCrosshairs(const Viewer& viewer, ViewId maximised, int W, int H);

// The handles of the slice view that shows them (viewShowingHandles), over the frame on the
// screen alone, as the pointer's readout: screenshots leave them out. Leaves the GL state it
// found.
void drawSliceHandles(const Viewer& viewer);
